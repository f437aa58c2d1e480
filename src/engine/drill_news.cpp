/*
 * Hands drill events to one host callback; unset, they are dropped.
 */
#include "engine/drill_news.h"

namespace tvk::engine {

std::function<void(const DrillNews&)> drillNews;

void tellDrillNews(const DrillNews& news) {
    if (drillNews) drillNews(news);
}

}  // namespace tvk::engine
