#!/usr/bin/env python3
"""Writes the page's shell: the template with its styles inline and its
script modules in an import map, each as a data: URL of its file's bytes,
unchanged, so that the page runs the very modules its tests import. A module
is named "#" and its file's stem ("#gantt" for gantt.js), as web/package.json
names it for Node.

Refuses modules that import one not given, or that define a top-level name
another one defines: the page must not depend on which of two is meant.

  inline.py TEMPLATE STYLE OUT MODULE.js...
"""
import base64
import json
import os
import re
import sys

DECLARATION = re.compile(
    r'^(?:export\s+)?(?:async\s+)?(?:function\*?|class|const|let|var)\s+([A-Za-z_$][\w$]*)', re.M)
IMPORT = re.compile(r'''^import\b[^;]*?from\s+['"]([^'"]+)['"]''', re.M | re.S)


def main(template, style, out, modules):
    imports = {}
    defined = {}
    problems = []
    names = {'#' + os.path.splitext(os.path.basename(m))[0] for m in modules}
    for path in modules:
        with open(path, 'rb') as f:
            source = f.read()
        text = source.decode('utf-8')
        name = '#' + os.path.splitext(os.path.basename(path))[0]
        for wanted in IMPORT.findall(text):
            if wanted not in names:
                problems.append(f'{path}: imports {wanted}, which is none of the modules')
        for top in DECLARATION.findall(text):
            if top in defined:
                problems.append(f'{path}: defines {top}, as {defined[top]} does')
            defined.setdefault(top, path)
        imports[name] = 'data:text/javascript;base64,' + base64.b64encode(source).decode('ascii')
    if problems:
        sys.exit('\n'.join(problems))
    with open(template, encoding='utf-8') as f:
        page = f.read()
    with open(style, encoding='utf-8') as f:
        page = page.replace('/*INLINE STYLE*/', f.read())
    page = page.replace('/*INLINE MODULES*/', json.dumps({'imports': imports}))
    with open(out, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
