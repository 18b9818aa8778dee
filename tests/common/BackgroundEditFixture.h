#pragma once
// A document whose background drawing the edit tools work on, shown in a
// section view of 800 x 400 pixels.

#include "model/Document.h"
#include "model/ViewInput.h"

#include <gtest/gtest.h>

class BackgroundEditTest : public ::testing::Test {
public:
    Document doc;
    ViewInput input;

    void SetUp() override
    {
        doc.Section.Size = ViewSize::FromPixels(800, 400, doc.SheetUnitsPerPixel);
        doc.Project.Background.HasVector = true;
    }

    GGrafika& g() { return doc.Project.Background.Vector; }
};
