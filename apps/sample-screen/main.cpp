// Writes the sample screen in light and dark as sample-light.png and
// sample-dark.png, at the screen's scale, into the folder given as the first
// argument (out/sample by default).
#include "apps/sample-screen/SampleScreenBuilder.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::filesystem::path folder = argc > 1 ? argv[1] : "out/sample";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    UIApplication::setUp(false);
    Strong<UIWindow> window = LSMakeSampleScreen();
    const double scale = UIScreen::mainScreen()->scale();
    for (bool dark : {false, true}) {
        CGImageRef image = LSRenderSampleScreen(window, dark, scale);
        Strong<NSData> png = image ? UIImagePNGRepresentation(UIImage::imageWithCGImage(image, scale)) : nullptr;
        std::string path = (folder / (dark ? "sample-dark.png" : "sample-light.png")).string();
        if (!png || !png->writeToFile(path, true)) {
            std::fprintf(stderr, "sample-screen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
