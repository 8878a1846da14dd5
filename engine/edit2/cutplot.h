// The format library's part of cutting and plotting: the default division of a panel into strips and
// tiles, a panel object as a panel, the send routine that turns a panel's selected tiles into cuts on
// the media and hands them to the output queue, and the reconnection to the queue.
#pragma once
#include <windows.h>
#include "engine/common/cutrecords.h"
#include "engine/edit2/tileplace.h"

// Divides the panel (centre, half sizes) into strips as wide as the media takes across and tiles as
// long as it takes along, at most 50 strips of 120 tiles; every tile selected. The grid must exist.
void SetPanelDefaultInfo(PanelInfo* panel, double cx, double cy, double halfWidth, double halfHeight, double unused);
// A panel object of plot mode as a panel: its frame, copies, mirror, quarter turn and origin.
void ConvertToPanelInfoFormat(int32_t panelObject, PanelInfo* panel);
// Outputs the panel's ticked strips' selected tiles of the listed colours (identifiers) for the set-up
// through the output queue; returns once the queue holds the whole job (1), or when it could not
// (0, the user was told). Window messages are handled while the job is sent; SetCutStatus(1) stops it
// between chunks.
int DoCutPlot(PanelInfo* panel, const uint16_t* colorIds, int count, int16_t cutToMode, int32_t allColors,
              const char* setupName, JobHeader* header);
// Ends and opens again the link to the output queue; non-zero when it stands.
int ReConnect(HWND owner, int kind, int a, int b);

// What DoCutPlot hands over, without sending it (the queue's job), for the tests and the benchmark.
struct QueueJob;
bool NVBuildCutJob(PanelInfo* panel, const uint16_t* colorIds, int count, int16_t cutToMode, int32_t allColors,
                   const char* setupName, const JobHeader* header, QueueJob* job);
// Sends a built job; 1 when the queue took it whole.
int NVSendCutJob(const QueueJob& job);
