#pragma once
// The graphics library subset, under its published names.
namespace tvk::machine {

constexpr int DETECT = 0;
constexpr int SOLID_FILL = 1;
extern const unsigned char DOSVGA_driver[];  // the linked driver image

int registerbgidriver(const void* driver);
void detectgraph(int* graphdriver, int* graphmode);
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
void setfillstyle(int pattern, int colour);
void bar(int left, int top, int right, int bottom);
void closegraph();

}  // namespace tvk::machine
