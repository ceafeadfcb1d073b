// A picture drawn from the SVG in parts: each part a whole document, together the same picture.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <sstream>

#include "demo_drawing.h"
#include "picturemodule.h"
#include "svgparts.h"

namespace {

std::vector<std::string> partsOf(const std::string& svg, std::size_t partBytes)
{
    std::istringstream in(svg);
    SvgParts parts(in, partBytes);
    std::vector<std::string> out;
    for (std::string part; parts.next(part);)
        out.push_back(part);
    return out;
}

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">\n";

TEST(SvgParts, CutsAfterEntitiesAndReopensTheirLayers)
{
    const std::string body = "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"white\"/>\n"
                             "<defs>\n<clipPath id=\"sheet\"><rect width=\"5\" height=\"5\"/></clipPath>\n</defs>\n"
                             "<style>.label { font-size: 11px; }</style>\n"
                             "<g data-layer=\"A\">\n"
                             "<g data-handle=\"1\"><title>1 Line</title>\n<polyline points=\"0,0 5,5\"/>\n</g>\n"
                             "<g data-handle=\"2\"><title>2 Text</title>\n<text>two\n&lt;g lines</text>\n</g>\n"
                             "</g>\n"
                             "<g data-layer=\"B\">\n"
                             "<g data-handle=\"3\"><title>3 Line</title>\n<g/>\n<path d=\"M0,0 h0\"/>\n</g>\n"
                             "</g>\n";
    const std::string svg = kHead + body + "</svg>\n";

    EXPECT_EQ(partsOf(svg, std::size_t(1) << 20), std::vector<std::string>{svg});
    // A text's lines stay as they are, blank ones too.
    const std::string text = kHead + "<g>\n<text>a\n\nb</text>\n</g>\n</svg>\n";
    EXPECT_EQ(partsOf(text, std::size_t(1) << 20), std::vector<std::string>{text});

    const std::vector<std::string> parts = partsOf(svg, 1);
    ASSERT_EQ(parts.size(), 6u); // after each entity and each layer, and the end
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].rfind(kHead, 0), 0u) << parts[i];
        EXPECT_EQ(parts[i].substr(parts[i].size() - 7), "</svg>\n");
        // Every group opened is closed (the empty <g/> opens none).
        EXPECT_EQ(count(parts[i], "<g ") + count(parts[i], "<g>"), count(parts[i], "</g>")) << parts[i];
        EXPECT_EQ(count(parts[i], "fill=\"white\""), i == 0 ? 1u : 0u);
        EXPECT_EQ(count(parts[i], "<clipPath id=\"sheet\">"), 1u) << parts[i];
        EXPECT_EQ(count(parts[i], "<style>"), 1u) << parts[i];
    }
    EXPECT_NE(parts[1].find("<g data-layer=\"A\">\n<g data-handle=\"2\">"), std::string::npos) << parts[1];
    EXPECT_NE(parts[1].find("two\n&lt;g lines"), std::string::npos);
    // Each drawn element comes once, in the order of the document.
    std::string drawn;
    for (const std::string& part : parts)
        for (const char* element : {"<polyline", "<text", "<path"})
            if (part.find(element) != std::string::npos)
                drawn += element;
    EXPECT_EQ(drawn, "<polyline<text<path");
}

TEST(SvgParts, PictureInPartsIsThePictureWhole)
{
    DemoDrawing demo;
    MakeDemoDrawing("svg-parts", demo);
    ASSERT_FALSE(HasFatalFailure());
    std::ifstream file(demo.dir + "/demo.svg", std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(svg.size(), 1000u);

    void* module = dlopen((ducttest::programFolder() + "/" DUCTHOST_PICTURES_LIBRARY).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto render = reinterpret_cast<DucthostRenderSvgFn>(dlsym(module, DUCTHOST_PICTURES_ENTRY));
    ASSERT_NE(render, nullptr);
    struct Source {
        std::vector<std::string> parts;
        std::size_t next = 0;
    };
    const auto picture = [&](std::size_t partBytes, PictureFormat format, std::size_t& partCount) {
        Source source{partsOf(svg, partBytes)};
        partCount = source.parts.size();
        std::string bytes, error;
        const bool done = render(
            format,
            [](void* c, std::string& part) {
                Source& s = *static_cast<Source*>(c);
                if (s.next == s.parts.size())
                    return false;
                part = s.parts[s.next++];
                return true;
            },
            &source,
            [](void* c, const char* data, std::size_t size) { static_cast<std::string*>(c)->append(data, size); },
            &bytes, error);
        EXPECT_TRUE(done) << error;
        return bytes;
    };
    std::size_t wholeCount = 0, partCount = 0;
    const std::string whole = picture(svg.size(), PictureFormat::kPng, wholeCount);
    const std::string inParts = picture(1, PictureFormat::kPng, partCount);
    EXPECT_EQ(wholeCount, 1u);
    EXPECT_GT(partCount, 10u);
    EXPECT_EQ(whole.substr(1, 3), "PNG");
    EXPECT_TRUE(whole == inParts) << "the PNG drawn in parts differs from the one drawn whole";
    EXPECT_EQ(picture(1, PictureFormat::kPdf, partCount).substr(0, 5), "%PDF-");

    std::string error;
    EXPECT_FALSE(render(
        PictureFormat::kPng, [](void*, std::string&) { return false; }, nullptr, [](void*, const char*, std::size_t) {},
        nullptr, error));
    EXPECT_EQ(error, "the picture has no content");
}

} // namespace
