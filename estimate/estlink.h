// Connects the estimate core to the engine: strings, warnings and units.
#pragma once

void NVLinkEstimateEngine();
