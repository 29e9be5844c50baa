// The floor of the report's cost: writes a given file to standard output one
// write(2) per line, as the program must at the least, and nothing else. What
// the program takes beyond this is what its own work costs.
// Usage: sched_floor FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  char* text = static_cast<char*>(std::malloc(size + 1));
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, text + got, size - got);
    if (n <= 0) return 1;
    got += static_cast<size_t>(n);
  }
  close(fd);
  const char* at = text;
  const char* const end = text + size;
  while (at < end) {
    const void* lineFeed = std::memchr(at, '\n', static_cast<size_t>(end - at));
    const char* next =
        lineFeed != nullptr ? static_cast<const char*>(lineFeed) + 1 : end;
    if (write(1, at, static_cast<size_t>(next - at)) != next - at) return 1;
    at = next;
  }
  std::free(text);
  return 0;
}
