#pragma once
#include <gtest/gtest.h>

#include <string>

// Names a parameterised case after its table row's `name` (letters and
// digits only), so test names carry no printed values:
// INSTANTIATE_TEST_SUITE_P(Deltas, Suite, ::testing::Values(...), CaseName()).
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};
