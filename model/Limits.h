#pragma once
// The caps of the bore model: counts, sizes and ranges that bound what a file
// or an input can make it do. Related values are derived here from one another.

#include "drawing/Limits.h"

#include <cstddef>
#include <cstdint>

// ---- files
// Project files hold element blocks of the size the element-block files may have.
inline constexpr std::size_t MaxProjectFileBytes = MaxDrawingFileBytes;
// A manhole type is some twenty short lines and its remarks.
inline constexpr std::size_t MaxManholeTypeFileBytes = std::size_t(1) << 20;

// ---- program settings
// The most project files whose site log's compared layer the settings keep;
// the one saved longest ago goes first.
inline constexpr int MaxKeptLogLayers = 100;
// A kept file name longer than this is none the program wrote (paths end far
// below it).
inline constexpr int MaxKeptFileNameLength = 32 * 1024;

// ---- rods
// The most rods one stroke of the rod tool lays; a steep cursor against a
// small imposed inclination would otherwise ask for millions.
inline constexpr int MaxStrokeRodCount = 5000;
// The most candidates the search for a rod's end on the next rod tries (a
// normal rod has about ten per sheet unit of its horizontal span, under a thousand).
inline constexpr std::int64_t MaxMoveSearchCandidates = 1'000'000;
// A bend radius above this (metres) is a straight continuation: the rod tool
// shows it as straight rather than as a number of many digits.
inline constexpr double StraightBendRadius = 100'000.0;

// ---- settings
// Scales, rod length and unit factor must be positive and not above this.
inline constexpr double MaxSetting = 1e9;
// The zoom of both views.
inline constexpr double MinZoom = 0.001;
inline constexpr double MaxZoom = 100.0;
// A fit goes below MinZoom as far as a drawing needs: a crossing of a few
// hundred metres drawn in metres (10000 sheet units each) fits at about
// 0.1 %. At this zoom a view 9000 pixels wide still maps within the 32-bit
// coordinates.
inline constexpr double MinFitZoom = 1e-5;
// Track bar range of both detail levels.
inline constexpr int DetailReductionMin = 2;
inline constexpr int DetailReductionMax = 30;
