#pragma once
// The room entry record the loading scene hands to the game scene and the play layer.
#include <cstdint>
#include <string>
#include <vector>

#include "Game/Fish.h"

struct PlayerSeat {
    std::string name;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

struct EnterTableProt {
    std::vector<int32_t> fishIds;
    std::vector<PlayerSeat> seats;
    int32_t extra = 0;
    std::vector<int32_t> batteries;
    std::vector<Fish> fishes;
};
