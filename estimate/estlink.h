// Connects the estimate core to the engine: strings, warnings and units.
#pragma once

void NVLinkEstimateEngine();

// The database password prompt: dialog 6009 over the current document window.
void NVLinkEstimatePasswordPrompt();
