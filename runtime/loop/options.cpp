// runtime/loop/options.cpp: the options filled in at start-up, until the loop takes them.
#include "runtime/loop/options.h"

#include <utility>

#include "runtime/practice/practice.h"
#include "runtime/runtime.h"

namespace runtime::loop {

namespace {
Options g_options;
}  // namespace

Options& StartOptions() { return g_options; }

Options TakeOptions() { return std::exchange(g_options, Options{}); }

void DescribeWorld(std::vector<WorldVariable> variables, std::function<std::string()> describe) {
    g_options.describeWorld = std::move(describe);
    practice::SetWorld(std::move(variables));
}

}  // namespace runtime::loop
