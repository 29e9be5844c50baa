// Preemptive priority: the ready process with the smallest priority number
// runs, chosen again at every arrival and completion.
#pragma once

// Simulates the current cycle and prints the section in completion order.
void runPreemptivePriority();
