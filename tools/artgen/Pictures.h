#pragma once
// Every picture of the menus, by its file name in assets/ui (without ".png").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/artgen/Paint.h"

namespace artgen {

struct PictureJob {
    std::string name;
    std::function<std::unique_ptr<Picture>()> draw;
};

std::vector<PictureJob> allPictures();

}  // namespace artgen
