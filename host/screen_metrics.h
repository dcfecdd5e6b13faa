#pragma once
// The screen's resolution: the primary screen's logical dots per inch in a GUI process,
// 96 by 96 otherwise.
namespace host {

struct ScreenResolution {
    int X = 96;
    int Y = 96;
};

ScreenResolution PrimaryScreenResolution();

} // namespace host
