// The shadow manager's blob shadows: the buckets, the queueing of the grids
// and the blob pass.
#include "TV3D_ShadowManager.h"

#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "QR_Camera.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_VertexShaderKey.h"
#include "QR_View.h"
#include "TV3D_ShadowBlobInstance.h"
#include "TV3D_ShadowBlobTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// Position, colour, u and v: the default shader's world-space format.
	constexpr u32 locBlobFormat = 0x51;

	// One blob vertex as it is written straight into the locked dynamic buffer. The field order
	// has to follow locBlobFormat, and the struct's size is the stride given to the renderer.
	struct locBlobVertex
	{
		f32 myX, myY, myZ;
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(locBlobVertex) == 24);

	// Whether anEntry is still one of aShader's compiled entries (a renderer
	// made anew deleted the old shader's entries with it).
	bool locHoldsEntry(const QR_D3DVS_NormalMesh* aShader, const QR_VertexShaderEntry* anEntry)
	{
		// Compares addresses and never reads through anEntry, so a pointer whose entry was already
		// deleted can still be asked about. A null shader or entry gives false.
		return aShader && anEntry
			&& std::find(aShader->GetEntries().begin(), aShader->GetEntries().end(), anEntry) != aShader->GetEntries().end();
	}
}

s32 TV3D_ShadowManager::GetBlobBucket(const char* aTexture)
{
	// A null texture is handled as the empty name, which gets a surface from no renderer: the
	// result is then -1, or a bucket without a surface when there is no renderer.
	const char* name = aTexture ? aTexture : "";
	// Buckets are only appended until PrivReleaseBlobs empties the list, so an index handed out
	// here stays valid for the parts that keep it.
	for (std::size_t b = 0; b < myBlobBuckets.size(); ++b)
		if (std::strcmp(myBlobBuckets[b]->myTextureName, name) == 0)
			return s32(b);
	auto* bucket = new TV3D_ShadowBlobBucket();
	std::snprintf(bucket->myTextureName, sizeof(bucket->myTextureName), "%s", name);
	// Without a renderer nothing is drawn: the bucket keeps no surface.
	if (QR_Render::ourRenderer)
	{
		bucket->mySurface = myBlobSurfaceName[0] && name[0]
			? QR_Surface::GetInstanceWithTexture(myBlobSurfaceName, name)
			: nullptr;
		// The bucket is not in the list yet, so it can be deleted here without leaving a gap or an
		// index that points to it.
		if (!bucket->mySurface)
		{
			delete bucket;
			return -1;
		}
	}
	myBlobBuckets.push_back(bucket);
	return s32(myBlobBuckets.size()) - 1;
}

QR_VertexShaderEntry* TV3D_ShadowManager::PrivBlobShaderEntry(QR_VertexShader& aShader)
{
	// The kept entry only while it is still one of the default shader's.
	auto* generated = dynamic_cast<QR_D3DVS_NormalMesh*>(&aShader);
	// For a default shader of another class the cast gives null, locHoldsEntry is false and the
	// kept entry is dropped. Its new entry is then not kept, and RenderBlobs releases it at the
	// end of the pass.
	if (generated != myBlobShader || !locHoldsEntry(generated, myBlobShaderEntry))
		myBlobShaderEntry = nullptr;
	if (myBlobShaderEntry)
		return myBlobShaderEntry;
	QR_VertexShaderKey key;
	key.myStreamCount = 1;
	key.myStreamFormats[0] = locBlobFormat;
	key.myTexSourceCount = 1;
	key.myTexSources[0] = 0;
	QR_VertexShaderEntry* entry = aShader.GetCompiledShader(key);
	// Another shader's entries are taken and released pass by pass.
	if (entry && generated)
	{
		// Shader and entry are stored together, because the next pass trusts the entry only while
		// both still match.
		myBlobShader = generated;
		myBlobShaderEntry = entry;
	}
	return entry;
}

void TV3D_ShadowManager::PrivReleaseBlobShaderEntry()
{
	auto* generated = dynamic_cast<QR_D3DVS_NormalMesh*>(QR_VertexShader::GetDefaultShader());
	// The reference is given back only while the same shader still holds the entry; otherwise just
	// the two pointers are forgotten.
	if (generated == myBlobShader && locHoldsEntry(generated, myBlobShaderEntry))
		generated->ReleaseCompiledShader(myBlobShaderEntry);
	myBlobShaderEntry = nullptr;
	myBlobShader = nullptr;
}

void TV3D_ShadowManager::PrivReleaseBlobs()
{
	PrivReleaseBlobShaderEntry();
	for (TV3D_ShadowBlobBucket* bucket : myBlobBuckets)
	{
		delete bucket->mySurface;
		delete bucket;
	}
	myBlobBuckets.clear();
	delete myBlobStates;
	myBlobStates = nullptr;
	// The items point to instances and must not outlive this call. With no items PrivQueueBlob
	// finds no room, until the next RenderBlobs allocates the requested capacity, which is kept
	// here.
	myBlobItems.clear();
	myBlobItemCount = 0;
}

void TV3D_ShadowManager::PrivQueueBlob(TV3D_ShadowBlobInstance* anInstance)
{
	// An instance is linked once per blob pass; a second set of items would blend its blob twice.
	// RenderBlobs raises the pass count, which lets the instance in again.
	if (anInstance->myQueuedPass == myBlobPassCount)
		return;
	++myQueuedEntries;
	anInstance->Update(-1);
	const QR_MainObject* model = anInstance->GetModel();
	if (!model)
		return;
	// The current view's camera position wins; the frame light's copy serves when there is no
	// view.
	f32 camera[3] = {ourFrameLight.myCamera[0], ourFrameLight.myCamera[1], ourFrameLight.myCamera[2]};
	if (const QR_View* view = QR_View::ourCurrentView)
		for (s32 k = 0; k < 3; ++k)
			camera[k] = view->GetCamera().myWorldMatrix.m[3][k];
	f32 squared = 0.0f;
	for (s32 k = 0; k < 3; ++k)
		squared += (model->myMatrix.m[3][k] - camera[k]) * (model->myMatrix.m[3][k] - camera[k]);
	// Compared as squares, 600 x 600 = 360000, so the root is taken only for blobs that are
	// queued. At exactly 600 the blob is already out.
	if (squared >= BLOB_DISTANCE * BLOB_DISTANCE)
		return;
	const std::vector<TV3D_ShadowBlobGrid>& grids = anInstance->GetGrids();
	const std::vector<TV3D_ShadowBlobPart>& parts = anInstance->GetBlobTemplate()->GetParts();
	const s32 count = s32(grids.size());
	// All grids of the instance fit or none is queued, so the loop below needs no bounds test.
	// With 64 slots and 62 used, four grids are refused and the request grows by 4.
	if (myBlobItemCount + count > s32(myBlobItems.size()))
	{
		// No room this frame: the next pass makes it.
		myBlobRequestedCapacity += count;
		return;
	}
	// Stamped only once there is room, so that a refused instance is not taken for a queued one.
	anInstance->myQueuedPass = myBlobPassCount;
	const f32 distance = std::sqrt(squared);
	for (s32 p = 0; p < count; ++p)
	{
		const s32 b = parts[std::size_t(p)].myBucket;
		// A bucket index of -1, as GetBlobBucket returns on failure, or an empty grid costs the
		// instance just that part.
		if (b < 0 || b >= s32(myBlobBuckets.size()) || grids[std::size_t(p)].myPointCount <= 0)
			continue;
		TV3D_ShadowBlobBucket& bucket = *myBlobBuckets[std::size_t(b)];
		TV3D_ShadowBlobItem& item = myBlobItems[std::size_t(myBlobItemCount)];
		item.myDistance = distance;
		item.myPart = p;
		item.myInstance = anInstance;
		// Each bucket is a list linked by item index, with new items put in front and -1 as its
		// end. Items 0 and 1 put into an empty bucket give the first item 1, then 0, then -1.
		item.myNext = bucket.myFirstItem;
		bucket.myFirstItem = myBlobItemCount++;
		bucket.myVertexTotal += grids[std::size_t(p)].myPointCount;
		bucket.myIndexTotal += grids[std::size_t(p)].myIndexCount;
	}
}

u32 TV3D_ShadowManager::BlobAlpha(u32 anAlpha, f32 aDistance)
{
	if (aDistance <= ourBlobFadeStart)
		return anAlpha;
	const f32 span = BLOB_DISTANCE - ourBlobFadeStart;
	// Falls in a line from 1 at the fade start to 0 at BLOB_DISTANCE. With the start at 480, an
	// alpha of 200 at distance 540 is halved to 100. The fade start can be changed, so an empty
	// span gives 0 instead of a division by zero.
	const f32 left = span > 0.0f ? 1.0f - (aDistance - ourBlobFadeStart) / span : 0.0f;
	return u32(std::lround(f32(anAlpha) * std::clamp(left, 0.0f, 1.0f)));
}

void TV3D_ShadowManager::PrivDrawBlobBucket(const TV3D_ShadowBlobBucket& aBucket, u32 aColor)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	renderer->SetObjectConstants(aBucket.mySurface, 0xFFFFFFFFu, -1.0f, -1);
	// Up to BLOB_GRIDS_PER_DRAW grids a lock, so that 16-bit indices hold.
	for (s32 item = aBucket.myFirstItem; item >= 0;)
	{
		// A first walk over the next grids adds up their sizes, since the buffers must be reserved
		// before anything is written. The second walk below visits the same grids.
		s32 vertexCount = 0;
		s32 indexCount = 0;
		s32 grids = 0;
		for (s32 i = item; i >= 0 && grids < BLOB_GRIDS_PER_DRAW; i = myBlobItems[std::size_t(i)].myNext, ++grids)
		{
			const TV3D_ShadowBlobItem& entry = myBlobItems[std::size_t(i)];
			const TV3D_ShadowBlobGrid& grid = entry.myInstance->GetGrids()[std::size_t(entry.myPart)];
			vertexCount += grid.myPointCount;
			indexCount += grid.myIndexCount;
		}
		void* pointer = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		// When the buffers cannot be had, the rest of this bucket is left out for the pass;
		// RenderBlobs empties the lists all the same.
		if (!renderer->ReserveDynamicIndexBuffer(indexCount)
			|| !renderer->ReserveDynamicVertexBuffer(vertexCount * s32(sizeof(locBlobVertex)))
			|| !renderer->DrawWithBaseIndex(s32(sizeof(locBlobVertex)), &pointer, vertexCount, &indices, indexCount, &base)
			|| !pointer || !indices)
			return;
		auto* vertices = static_cast<locBlobVertex*>(pointer);
		s32 written = 0;
		s32 indexWritten = 0;
		for (s32 g = 0; g < grids; ++g)
		{
			const TV3D_ShadowBlobItem& entry = myBlobItems[std::size_t(item)];
			const TV3D_ShadowBlobGrid& grid = entry.myInstance->GetGrids()[std::size_t(entry.myPart)];
			// The faded alpha replaces the top byte, and the colour's lower 24 bits stay as given.
			const u32 colour = (BlobAlpha(aColor >> 24, entry.myDistance) << 24) | (aColor & 0x00FFFFFFu);
			// The points lie row after row. myWidth x myHeight has to equal myPointCount, because
			// the room was reserved by the latter. Dividing by 7 makes u and v run from 0 to 1
			// over a grid of 8 by 8 points.
			for (s32 row = 0; row < grid.myHeight; ++row)
				for (s32 column = 0; column < grid.myWidth; ++column)
				{
					const f32* point = &grid.myPoints[std::size_t(row * grid.myWidth + column) * 3];
					vertices[written + row * grid.myWidth + column] = {point[0], point[1], point[2], colour,
						f32(column) / 7.0f, f32(row) / 7.0f};
				}
			// A grid's indices count from its own first point, so the vertices already written in
			// this lock and the lock's base are added. Index 5 of a grid after 64 vertices with
			// base 100 becomes 169.
			for (s32 i = 0; i < grid.myIndexCount; ++i)
				indices[indexWritten + i] = u16(grid.myIndices[i] + written + base);
			written += grid.myPointCount;
			indexWritten += grid.myIndexCount;
			// Moves the outer loop's position too, so the next lock starts at the first grid not
			// yet drawn.
			item = entry.myNext;
		}
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, vertexCount, indexCount / 3);
		++myBlobDraws;
		myBlobVertices += vertexCount;
	}
}

void TV3D_ShadowManager::RenderBlobs(TV3D_ShadowManager* aManager, u32 aColor)
{
	if (!aManager)
		return;
	TV3D_ShadowManager& manager = *aManager;
	manager.myBlobDraws = 0;
	manager.myBlobVertices = 0;
	QR_Render* renderer = QR_Render::ourRenderer;
	// 1. and 2.
	if (renderer && manager.myBlobEnabledFlag && manager.myBlobItemCount > 0)
	{
		(void)renderer->SetRenderStates(manager.myBlobStates ? *manager.myBlobStates : QR_RenderStates(), QR_RENDERSTATES_ALL);
		QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
		QR_VertexShaderEntry* entry = nullptr;
		if (shader)
		{
			// The pass's entry is kept from frame to frame (compiling its
			// variants again every frame is what a release would cause).
			entry = manager.PrivBlobShaderEntry(*shader);
			if (entry)
			{
				(void)shader->Activate(entry);
				// The grid points are already in world space, so the view matrix alone serves as
				// the world-view matrix.
				if (QR_View::ourCurrentView)
					QR_View::ourCurrentWorldView = &QR_View::ourCurrentView->myViewMatrix;
				QR_D3DVS_NormalMesh::UseWorldSpaceInputs(shader);
				(void)shader->SetConstants(nullptr);
			}
		}
		renderer->SelectTexture(nullptr, 0);
		for (const TV3D_ShadowBlobBucket* bucket : manager.myBlobBuckets)
			if (bucket->myFirstItem >= 0 && bucket->mySurface)
				manager.PrivDrawBlobBucket(*bucket, aColor);
		// An entry the manager does not keep was taken for this pass alone and is given back here;
		// a kept one holds its reference.
		if (shader && entry && !manager.myBlobShaderEntry)
			shader->ReleaseCompiledShader(entry);
		(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
	}
	// 3.
	for (TV3D_ShadowBlobBucket* bucket : manager.myBlobBuckets)
	{
		// Done even when nothing was drawn, because the links are indices into this pass's items
		// and would mix with those of the next pass.
		bucket->myFirstItem = -1;
		bucket->myVertexTotal = 0;
		bucket->myIndexTotal = 0;
	}
	// 4.
	manager.myBlobItemCount = 0;
	++manager.myBlobPassCount;
	// The array grows only here, where no bucket refers to it any more, since assign replaces all
	// items.
	if (manager.myBlobRequestedCapacity > s32(manager.myBlobItems.size()))
		manager.myBlobItems.assign(std::size_t(manager.myBlobRequestedCapacity), TV3D_ShadowBlobItem());
}
