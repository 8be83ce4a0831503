// Answers the program's message boxes in turn while it lives, each with its button after doing what the
// test gives for it (another program's change while the question is open); further ones get the last
// button. The messages are recorded.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "app/controls/MessageSink.h"

class CAnswersInTurn {
public:
    struct SAnswer {
        QMessageBox::StandardButton button;
        std::function<void()> meanwhile = nullptr;
    };
    explicit CAnswersInTurn(std::vector<SAnswer> answers) : m_answers(std::move(answers)) {
        m_previous = SetMessageSink([this](const CMessage& message) {
            m_messages.push_back(message);
            const SAnswer& answer = m_answers[std::min(m_messages.size(), m_answers.size()) - 1];
            if (answer.meanwhile && m_messages.size() <= m_answers.size())
                answer.meanwhile();
            return answer.button;
        });
    }
    ~CAnswersInTurn() { SetMessageSink(m_previous); }
    CAnswersInTurn(const CAnswersInTurn&) = delete;
    CAnswersInTurn& operator=(const CAnswersInTurn&) = delete;

    std::vector<CMessage> m_messages;

private:
    std::vector<SAnswer> m_answers;
    CMessageSink m_previous;
};
