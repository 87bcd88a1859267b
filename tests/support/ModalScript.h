/*
 * Logs every request in seen before answering it. A window goes to onWindow, which can act on the
 * open dialog, and uses up no answer; any other box takes the next one from the queue.
 */
#pragma once
// Answers modal boxes in tests and records what they said.
#include <deque>
#include <vector>

#include "platform/ui/Dialogs.h"

struct ModalScript {
    std::vector<platform::ModalRequest> seen;
    std::deque<platform::ModalResult> answers; // empty: Yes/OK
    std::function<void(const platform::ModalRequest&)> onWindow;

    ModalScript()
        : responder([this](const platform::ModalRequest& r) {
              seen.push_back(r);
              if (r.Kind == platform::ModalRequest::Window) {
                  if (onWindow)
                      onWindow(r);
                  return platform::ModalResult::None;
              }
              if (answers.empty())
                  return r.Buttons == platform::MsgButtons::YesNo ? platform::ModalResult::Yes : platform::ModalResult::Ok;
              const auto a = answers.front();
              answers.pop_front();
              return a;
          })
    {}
    // The responder's lambda holds this, so a copy would record into the original.
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Declared last: the members its lambda uses exist before it and outlive it.
    platform::ModalResponder responder;
};
