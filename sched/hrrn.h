// Highest response ratio next: non-preemptive, whenever the processor is free
// the ready process with the highest (waiting + service) / service runs.
#pragma once

// Simulates the current cycle and prints the section in completion order.
void runHrrn();
