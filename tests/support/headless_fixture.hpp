#pragma once
// A headless platform with a few helpers for the platform's own tests.
#include <gtest/gtest.h>
#include "platform/headless/headless_platform.hpp"

class HeadlessFixture : public ::testing::Test {
 protected:
  plat::HeadlessPlatform hp;
  plat::Clip& root() { return *hp.stage.root(); }

  // A button of w x h at (x, y) on the stage, counting its clicks.
  plat::ClipPtr addButton(const std::string& name, double x, double y, double w, double h, int* clicks) {
    auto b = plat::Clip::make("btn");
    b->name = name;
    b->x = x;
    b->y = y;
    b->graphics().beginFill(0x3366FF);
    b->graphics().drawRect(0, 0, w, h);
    b->graphics().endFill();
    b->onClick([clicks] { ++*clicks; });
    root().addChild(b);
    return b;
  }
};
