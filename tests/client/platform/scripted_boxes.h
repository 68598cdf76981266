// Installs ScriptedBoxes for one test and puts the previous responder back.
#pragma once

#include <memory>

#include "client/platform/message_boxes.h"

namespace marlo::test {

// While a scope lives, boxes go to a fresh ScriptedBoxes. Copying is deleted so that only one
// destructor hands previous_ back.
class ScriptedBoxesScope {
 public:
  ScriptedBoxesScope() {
    auto scripted = std::make_unique<ui::ScriptedBoxes>();
    boxes_ = scripted.get();
    previous_ = ui::SetBoxResponder(std::move(scripted));
  }
  ~ScriptedBoxesScope() { ui::SetBoxResponder(std::move(previous_)); }
  ScriptedBoxesScope(const ScriptedBoxesScope&) = delete;
  ScriptedBoxesScope& operator=(const ScriptedBoxesScope&) = delete;

  ui::ScriptedBoxes& operator*() const { return *boxes_; }
  ui::ScriptedBoxes* operator->() const { return boxes_; }

 private:
  // Non-owning: the responder slot owns the ScriptedBoxes, so boxes_ is valid only until the
  // destructor swaps previous_ back in.
  ui::ScriptedBoxes* boxes_;
  std::unique_ptr<ui::BoxResponder> previous_;
};

}  // namespace marlo::test
