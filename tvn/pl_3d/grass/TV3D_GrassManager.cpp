/*
 * Keeps the grass layers in one ordered list behind a shared instance, which AddLayer creates on
 * demand and RemoveLayer deletes once the list is empty. RemoveDarkened and RemoveInCrater edit
 * the layers' cells in place and leave the layers' own totals as they were. Render and WriteStats
 * both filter by ourOnlyLayer, an index into that list, so the printed figures cover the same
 * layers that are drawn.
 */
#include "TV3D_GrassManager.h"
#include "TV3D_GrassLayer.h"
#include "TV3D_GrassWind.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

TV3D_GrassManager::TV3D_GrassManager()
{
	(void)myLayers.Init(4, 4);
	(void)myStaticBuffers.Init(4, 4);
}

TV3D_GrassManager::~TV3D_GrassManager()
{
	for (const StaticBuffer& buffer : myStaticBuffers)
		myGpuBytes -= buffer.myByteSize;
	(void)myStaticBuffers.SetSize(0);
	// Clearing the pointer lets a later AddLayer start a new manager, and makes the static methods
	// see that none exists.
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TV3D_GrassManager::AddLayer(TV3D_GrassLayer* aLayer)
{
	if (!aLayer)
		return;
	if (!ourInstance)
		ourInstance = new TV3D_GrassManager();
	for (TV3D_GrassLayer* layer : ourInstance->myLayers)
		if (layer == aLayer)
			return;
	(void)ourInstance->myLayers.Add(aLayer);
}

void TV3D_GrassManager::RemoveLayer(TV3D_GrassLayer* aLayer)
{
	TV3D_GrassManager* manager = ourInstance;
	if (!manager)
		return;
	QC_GrowingArray<TV3D_GrassLayer*>& layers = manager->myLayers;
	for (s32 i = 0; i < layers.Count(); ++i)
		if (layers[i] == aLayer)
		{
			// Shifting, instead of moving the last layer in, keeps the order that ourOnlyLayer
			// counts by: with layer 1 of three gone, the old layer 2 answers to 1.
			for (s32 k = i; k + 1 < layers.Count(); ++k)
				layers[k] = layers[k + 1];
			(void)layers.SetSize(layers.Count() - 1);
			break;
		}
	// The layers reference dies with the manager, so nothing may use it after this.
	if (layers.Count() == 0)
		delete manager;
}

void TV3D_GrassManager::DestroyAll()
{
	// Each deletion takes the layer out; the last takes the manager with it.
	while (ourInstance && ourInstance->myLayers.Count() > 0)
		delete ourInstance->myLayers[ourInstance->myLayers.Count() - 1];
	// Reaches a manager whose list was empty from the start; otherwise the pointer is already null
	// here and the delete does nothing.
	delete ourInstance;
	ourInstance = nullptr;
}

void TV3D_GrassManager::RemoveDarkened(const u8* aMap, s32 aWidth, s32 aHeight)
{
	if (!aMap || aWidth <= 0 || aHeight <= 0)
		return;
	// Height samples lie 3 units apart, so 129 of them span 384 units.
	const f32 maxX = f32(aWidth - 1) * 3.0f;
	const f32 maxZ = f32(aHeight - 1) * 3.0f;
	for (TV3D_GrassLayer* layer : myLayers)
		for (TV3D_GrassCell& cell : layer->myCells)
			for (s32 k = 0; k < cell.myQuads.Count();)
			{
				const TV3D_GrassQuad& quad = cell.myQuads[k];
				const f32 x = f32(quad.myX) / 18.0f;
				const f32 z = f32(quad.myZ) / 18.0f;
				// Truncation picks the sample at or below the root: x = 100 reads column 33. The
				// clamp only keeps the index valid; the range test below spares grass outside the
				// map from being judged by an edge byte.
				const s32 px = std::clamp(s32(x / 3.0f), 0, aWidth - 1);
				const s32 pz = std::clamp(s32(z / 3.0f), 0, aHeight - 1);
				if (x >= 0.0f && z >= 0.0f && x <= maxX && z <= maxZ && aMap[size_t(px) + size_t(aWidth) * size_t(pz)] > 32)
					cell.RemoveQuad(k);
				else
					++k;
			}
}

void TV3D_GrassManager::RemoveInCrater(const QC_Vector3f& aCentre, f32 anInner, f32 anOuter)
{
	// A rim no wider than a hair still thins by the same rule.
	const f32 width = std::max(anOuter - anInner, 1e-4f);
	for (TV3D_GrassLayer* layer : myLayers)
		for (TV3D_GrassCell& cell : layer->myCells)
		{
			const QC_Vector3f centre(cell.myCentreX, cell.myGroundY, cell.myCentreZ);
			// Skips a whole cell by its bounding radius: a centre 30 units away with radius 11.52
			// leaves 18.48, beyond an outer radius of 10.
			if ((centre - aCentre).Length() - layer->myCellRadius > anOuter)
				continue;
			for (s32 k = 0; k < cell.myQuads.Count();)
			{
				TV3D_GrassQuad& quad = cell.myQuads[k];
				const QC_Vector3f root(f32(quad.myX) / 18.0f, f32(quad.myY) / 128.0f, f32(quad.myZ) / 18.0f);
				const f32 d = (root - aCentre).Length();
				const f32 s = (d - anInner) / width;
				// The limit goes by the current place, so a quad moved into a gap is judged by the
				// place it takes. With radii 5 and 10, a root at 7.5 has s = 0.5: it goes at place
				// 3, but at place 1 a size of 201 becomes 100.
				const f32 limit = k % 3 == 0 ? 0.55f : 0.5f;
				if (d < anInner || s < limit)
				{
					cell.RemoveQuad(k);
					continue;
				}
				// Beyond the outer radius s exceeds 1 and could push the size past a byte.
				if (d < anOuter)
					quad.mySize = u8(f32(quad.mySize) * s);
				++k;
			}
		}
}

void TV3D_GrassManager::Render(bool aTracksFlag)
{
	// The shared grass wind's pass first (once a frame, whoever asks
	// first), so that the layers read this frame's downwash.
	if (TV3D_GrassWind* wind = TV3D_GrassWind::GetInstance())
		wind->Render();
	const s32 count = myLayers.Count();
	for (s32 i = 0; i < count; ++i)
		if (ourOnlyLayer == -1 || ourOnlyLayer == i)
			myLayers[i]->Render(aTracksFlag);
}

void TV3D_GrassManager::WriteStats(char* aBuffer, s32 aSize)
{
	if (!aBuffer || aSize <= 0)
		return;
	aBuffer[0] = 0;
	const TV3D_GrassManager* manager = ourInstance;
	if (!manager)
	{
		std::snprintf(aBuffer, size_t(aSize), "GrassStats: (no grass loaded!)");
		return;
	}
	if (manager->myLayers.Count() == 0)
		return;
	s32 ram = 0, cpuQuads = 0, gpuQuads = 0, cpuCalls = 0, gpuCalls = 0;
	for (s32 i = 0; i < manager->myLayers.Count(); ++i)
	{
		if (ourOnlyLayer != -1 && ourOnlyLayer != i)
			continue;
		const TV3D_GrassLayer* layer = manager->myLayers[i];
		// Each layer is rounded down to whole kilobytes before adding.
		ram += layer->myRamBytes / 1024;
		cpuQuads += layer->myQuadsDrawn;
		gpuQuads += layer->myGpuQuads;
		cpuCalls += layer->myDrawCalls;
		gpuCalls += layer->myGpuDrawCalls;
	}
	std::snprintf(aBuffer, size_t(aSize), "Grass: RAM(%dkb (%dkbGPU) Quads(%d (%dcpu/%dgpu)) Drawcalls(%d (%dcpu/%dgpu)",
		ram, manager->myGpuBytes / 1024, cpuQuads + gpuQuads, cpuQuads, gpuQuads, cpuCalls + gpuCalls, cpuCalls, gpuCalls);
}
