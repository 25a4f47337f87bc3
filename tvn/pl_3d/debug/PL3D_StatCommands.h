// The renderer owner's console commands that report settings, statistics
// and camera values and switch world features at run time: "QR_Settings",
// "QR_InternalBufferSizes", "CameraPos", "CameraFov", "CameraHeading",
// "DisableAllPL3D", "LimitLoddedPEUpdates", "LimitLoddedUpdates",
// "Time.Clock", "PL3DVersion", "3dstats", "3dstats2", "QR_NumConstUploads",
// "QR_BatchingStats", "ReloadAllSurfaces" and "ReloadSurface". The renderer
// owner's set-up registers them with its main camera (kept by address).
//
// The statistics are the renderer's per-frame counters (PL3D_RenderCounters:
// zeroed by BeginFrame at the start of every frame of the renderer owner;
// the draw calls are those the device back end counted since) and its memory
// totals (textures, pooled textures, vertex and index buffers of the GL back
// end or of the renderer without a device). Counters nothing adds to print 0.
// Handlers write their reply into the console's argument buffer.
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <ctime>

class QR_Camera;
class QR_Console;

// The renderer's counters of the frame so far and its memory totals.
struct PL3D_RenderCounters
{
	u32 myDrawCalls = 0;
	u32 myParticles = 0;
	u32 myLodUpdates = 0;
	u32 myTransformedVertices[2] = {};
	u32 myTriangles = 0;
	u32 myVertexConstantUploads = 0;
	u32 myPixelConstantUploads = 0;
	u32 myBatchDrawCalls = 0;
	u32 myBatchObjects = 0;
	u32 myDynamicUploadBytes = 0;
	u32 myObjects[2] = {};
	s64 myTextureBytes = 0;
	s64 myPooledTextureBytes = 0;
	s64 myMeshBytes = 0; // vertex plus index buffers
};

namespace PL3D_StatCommands
{
	void Register(QR_Console& aConsole, const QR_Camera* aMainCamera);
	// The start of a frame: the per-frame counters start again at 0.
	void BeginFrame();
	PL3D_RenderCounters GetCounters();
	// The replies of "3dstats" and "3dstats2".
	void FormatStats(const PL3D_RenderCounters& aCounters, char* aText, u32 aSize);
	void FormatStats2(const PL3D_RenderCounters& aCounters, char* aText, u32 aSize);
	// "%i-%s-%s %s:%s:%s": the year, then month, day, hour, minute and
	// second as two digits each.
	void FormatClock(const std::tm& aTime, char* aText, u32 aSize);
}
