#pragma once
// What the drill tells a host that shows more than the screen (the page's screen reader),
// as it happens: a question on the screen before its first pick, each pick judged, a
// question done. Nothing is told unless a host asks.
#include <functional>

namespace tvk::engine {

enum class DrillMoment { QuestionShown = 0, PickRight = 1, PickWrong = 2, QuestionDone = 3 };

struct DrillNews {
    DrillMoment moment;
    int key = 0;  // the pick's key character
    const char* choice = "";  // the picked choice's text (Shift-JIS); empty where the choices are lines
    int questionsLeft = 0;  // undone, this one counted until it is done
};

extern std::function<void(const DrillNews&)> drillNews;

// Tells the host, where one listens.
void tellDrillNews(const DrillNews& news);

}  // namespace tvk::engine
