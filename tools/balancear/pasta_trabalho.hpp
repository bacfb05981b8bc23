// The balancing as a workbook (.xlsx), for any spreadsheet program: a sheet of the stations
// (operations, zone, class, time, idle time, use, workers, and the load and idle time per
// worker that the chart stacks), a sheet of the line's figures, a sheet of the staffing
// summary, and the station-load chart as a native stacked column chart beside the stations:
// per worker, the load and the idle time up to the cycle, with the cycle time as the chart's
// one horizontal line (the line library Debian ships cannot lay a line series over columns,
// so the cycle is the value axis' major gridline, red and dashed). A sweep of volumes gives
// one sheet of its volumes and a line chart of its stations, workers and lower bound.
// Numbers are numbers, rounded to the decimals the screens show and formatted with them;
// texts are UTF-8.
#pragma once

#include "balancear/json.hpp"
#include "balancear/varredura.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace korventa::balancear {

// The workbook's bytes; false, with the reason in `erro`, when it could not be built.
bool pastaBalanceamento(const Balanceamento& b, std::vector<std::uint8_t>& bytes,
                        std::string& erro);
bool pastaVarredura(const Varredura& v, std::vector<std::uint8_t>& bytes, std::string& erro);

} // namespace korventa::balancear
