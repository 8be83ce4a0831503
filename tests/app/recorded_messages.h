// Message boxes the program asked for during a test. The test main sets a sink that records each
// message and answers with its default button, so no test waits on a box.
#pragma once

#include <vector>

#include "app/controls/MessageSink.h"

std::vector<CMessage>& RecordedMessages();
