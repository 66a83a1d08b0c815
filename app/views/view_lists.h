#pragma once
// The designed items of a timing view's two lists: the object kept in sight (Combo1) and the
// zoom (Combo2, each item with its pixels per sample x 1000 as item data).

#include <array>
#include <cstdint>

namespace views {

inline constexpr std::array<const char*, 9> kObjectItems{
    "Object CurA. zoom",  "Object CurB. zoom",  "Object CurT. zoom",
    "Object Screen zoom", "CurA,B,T to screen", "Object A1(V1,2)",
    "Object A2(V1,2)",    "Object A3(V1,2)",    "Object A4(V1,2)"};

struct ZoomItem {
    const char* text;
    std::int32_t data; // pixels per sample x 1000
};

inline constexpr std::array<ZoomItem, 15> kZoomItems{{{"50(1 Sa/Div)", 50000},
                                                      {"20(2.5 Sa/Div)", 20000},
                                                      {"10(5 Sa/Div)", 10000},
                                                      {"5(10 Sa/Div)", 5000},
                                                      {"2(25 Sa/Div)", 2000},
                                                      {"1(50 Sa/Div)", 1000},
                                                      {"1/2(100 Sa/Div)", 500},
                                                      {"1/5(250 Sa/Div)", 200},
                                                      {"1/10(500 Sa/Div)", 100},
                                                      {"1/20(1000 Sa/Div)", 50},
                                                      {"1/50(2500 Sa/Div)", 20},
                                                      {"1/100(5k Sa/Div)", 10},
                                                      {"1/200(10k Sa/Div)", 5},
                                                      {"1/500(25k Sa/Div)", 2},
                                                      {"1/1000(50k Sa/Div)", 1}}};

} // namespace views
