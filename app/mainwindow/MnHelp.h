#pragma once
// Help topics of the main program: "%s" in a topic stands for the
// application's help file.
#include <QString>

QString HelpTopic(const char* topicWithinFile);
