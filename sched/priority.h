// Non-preemptive priority: whenever the processor is free the ready process
// with the smallest priority number runs to completion.
#pragma once

// Simulates the current cycle and prints the section in completion order.
void runPriority();
