// The demo drawing that an end-to-end suite works on, in a scratch folder of its own.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "ducthost_run.h"

struct DemoDrawing {
    std::string dir;
    std::string drawing; // demo.drw in `dir`
    std::string output;  // what `ducthost demo` printed
};

// Makes a fresh folder /tmp/<stem>-XXXXXX and `ducthost demo` writes into it. A failure is
// fatal: the caller's set-up returns when HasFatalFailure() says so.
inline void MakeDemoDrawing(const std::string& stem, DemoDrawing& demo)
{
    std::string dirTemplate = "/tmp/" + stem + "-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate.data()), nullptr);
    demo.dir = dirTemplate;
    demo.drawing = demo.dir + "/demo.drw";
    const ProcessResult made = runDucthost({"demo", "--out", demo.dir});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    demo.output = made.out;
}

// Removes the folder with all that the suite wrote into it.
inline void RemoveDemoDrawing(const DemoDrawing& demo)
{
    std::error_code ec;
    std::filesystem::remove_all(demo.dir, ec);
}
