// Sets the slices and levels that the simulations and the literal models
// read, for the life of the guard.
#pragma once

#include "sched/disciplines.h"

class ParametersGuard {
 public:
  explicit ParametersGuard(const SchedParameters& parameters)
      : saved_(schedParameters) {
    schedParameters = parameters;
  }
  ~ParametersGuard() { schedParameters = saved_; }
  ParametersGuard(const ParametersGuard&) = delete;
  ParametersGuard& operator=(const ParametersGuard&) = delete;

 private:
  SchedParameters saved_;
};
