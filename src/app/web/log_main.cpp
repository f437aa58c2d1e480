// tvk-log's module for the page: nothing runs at its start; the page calls its functions
// (history_view.cpp).
int main() { return 0; }
