// The particle batcher's drawing of the views' runs of particle items.
#include "QR_ParticleRender.h"

#include "QR_CustomShader.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_ParticleEmittor.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_SharedParticleData.h"
#include "QR_View.h"
#include "QR_ViewItem.h"

#include <cmath>
#include <cstring>

namespace
{
	// The view's fog while it draws an emitter that is not fogged.
	const f32 locNoFogStart = 100000.0f;
	const f32 locNoFogEnd = 200000.0f;
	// Both map sizes of the lit shaders' map coordinates.
	const f32 locMapSize = 1536.0f;

	// Points are row vectors multiplied by the matrix, so row 3 holds the translation and is added
	// whole.
	void locTransformPoint(const QC_Matrix44& aMatrix, const f32 (&aPoint)[3], f32 (&aOut)[3])
	{
		for (s32 c = 0; c < 3; ++c)
			aOut[c] = aPoint[0] * aMatrix.m[0][c] + aPoint[1] * aMatrix.m[1][c] + aPoint[2] * aMatrix.m[2][c]
				+ aMatrix.m[3][c];
	}

	// The same product without row 3, because a direction must turn with the matrix but not move
	// with it.
	void locRotateVector(const QC_Matrix44& aMatrix, const f32 (&aVector)[3], f32 (&aOut)[3])
	{
		for (s32 c = 0; c < 3; ++c)
			aOut[c] = aVector[0] * aMatrix.m[0][c] + aVector[1] * aMatrix.m[1][c] + aVector[2] * aMatrix.m[2][c];
	}

	// Each group of four output floats is one column of the matrix, so the translation ends up in
	// elements 3, 7 and 11. A shader can then form each output component with a single dot
	// product.
	void locTransposed(const QC_Matrix44& aMatrix, f32* aOut)
	{
		for (s32 row = 0; row < 4; ++row)
			for (s32 column = 0; column < 4; ++column)
				aOut[row * 4 + column] = aMatrix.m[column][row];
	}
}

// Fills the shared buffers from item aStart to the end of the sorted list, not just to the end of
// one batch, so later batches can find their vertices already in place. Writing restarts at
// position 0 and overwrites earlier contents, so emitters placed by a previous fill must already
// be drawn or be filled again. Returns false only when a buffer is missing or cannot be locked;
// running out of room still returns true.
bool QR_ParticleRender::FillEmitterBuffers(s32 aStart)
{
	QR_Render* render = QR_Render::ourRenderer;
	void* vertices = nullptr;
	u16* indices = nullptr;
	if (!myVertexBuffer || !render->LockVertexBuffer(myVertexBuffer, &vertices, 0, -1, false))
		return false;
	if (!myIndexBuffer || !render->LockIndexBuffer(myIndexBuffer, &indices, 0, -1))
	{
		// The vertex buffer is already locked here and must not stay so when the index lock fails.
		render->UnlockVertexBuffer(myVertexBuffer);
		return false;
	}
	const std::vector<QR_ViewItem*>& items = QR_View::GetSortedItems();
	s32 vertexPosition = 0;
	s32 indexPosition = 0;
	for (size_t i = size_t(aStart); i < items.size(); ++i)
	{
		QR_ViewItem& item = *items[i];
		if (item.myMesh || !item.myEmitter)
			continue;
		// The first item that does not fit ends the fill. It and the items after it keep their old
		// offsets, and RenderBatch starts another fill on reaching one that is still -1.
		if (!item.myEmitter->FillBuffers(item, static_cast<u8*>(vertices), vertexPosition, VERTEX_COUNT * VERTEX_STRIDE, indices,
				indexPosition, INDEX_COUNT))
			break;
		ourParticlesDrawn.fetch_add(item.myEmitter->myNumParticles);
	}
	render->UnlockIndexBuffer(myIndexBuffer);
	render->UnlockVertexBuffer(myVertexBuffer);
	return true;
}

// Draws aCount sorted items from aFirst, each of which must have an emitter. Neighbours with the
// same definition can share one Draw: if items 10 to 12 match and 13 does not, a batch of four
// draws 10 with 11 and 12 merged, then 13 alone.
bool QR_ParticleRender::RenderBatch(s32 aFirst, s32 aCount)
{
	QR_View* view = QR_View::ourCurrentView;
	const std::vector<QR_ViewItem*>& items = QR_View::GetSortedItems();
	// Saved because the loop overwrites the view's fog for each emitter; the values go back after
	// the last draw.
	const f32 fogStart = view ? view->myFogStart : 0.0f;
	const f32 fogEnd = view ? view->myFogEnd : 0.0f;
	enum Mode
	{
		MODE_NONE,
		MODE_PLAIN,
		MODE_NORMALMAPPED,
		MODE_SIXLIGHT,
	} mode = MODE_NONE;
	bool previousFogged = true;
	std::vector<QR_ParticleEmittor*> merged;
	merged.reserve(16);
	for (s32 i = 0; i < aCount;)
	{
		QR_ViewItem* item = items[size_t(aFirst + i)];
		QR_ParticleEmittor* emitter = item->myEmitter;
		if (item->myParticleFirstVertex == -1)
			(void)FillEmitterBuffers(aFirst + i);
		const bool fogged = emitter->IsFogged();
		// The fog has to be set before the states below, since PrivSetLitStates computes its fog
		// constants from the view.
		if (view)
		{
			view->myFogStart = fogged ? fogStart : locNoFogStart;
			view->myFogEnd = fogged ? fogEnd : locNoFogEnd;
		}
		const bool normalMapped = emitter->UsesNormalMappedShader();
		// Lit states are set again for every group, as the light position belongs to the emitter.
		// Without a view there is no matrix to transform it by, and the emitter takes the plain
		// path.
		if ((normalMapped || emitter->UsesSixPointLightShader()) && view)
		{
			f32 light[3];
			locTransformPoint(view->myViewMatrix, emitter->myCluster ? emitter->myClusterPosition : emitter->myPosition,
				light);
			const f32 negatedSun[3] = {-view->mySunDirection[0], -view->mySunDirection[1], -view->mySunDirection[2]};
			f32 sun[3];
			locRotateVector(view->myViewMatrix, negatedSun, sun);
			mode = normalMapped ? MODE_NORMALMAPPED : MODE_SIXLIGHT;
			if (normalMapped)
				SetNormalMappedStates(light, sun, emitter->UsesClusterLight());
			else
				SetSixLightStates(light, sun, emitter->UsesClusterLight());
		}
		else if (mode != MODE_PLAIN || fogged != previousFogged)
		{
			// Plain states carry over between groups and are renewed only after a lit group, at
			// the start or when fogging changes.
			mode = MODE_PLAIN;
			if (view)
				QR_View::ourCurrentWorldView = &view->myViewMatrix;
			SetDefaultStates();
		}

		merged.clear();
		if (myMergingFlag)
		{
			const s32 groupFirst = aFirst + i;
			QR_SharedParticleData* shared = emitter->GetSharedData();
			// Stopping at aCount - 1 keeps the look-ahead item inside the batch.
			while (i < aCount - 1)
			{
				QR_ViewItem* next = items[size_t(aFirst + i + 1)];
				QR_ParticleEmittor* nextEmitter = next->myEmitter;
				if (nextEmitter->GetSharedData() != shared || !shared || shared->myKind == QR_PARTICLEDATA_COMPOUND)
					break;
				// The states hold only the first emitter's cluster position, so a merged emitter
				// must have the same cluster and the same index in it.
				if (emitter->UsesClusterLight()
					&& (nextEmitter->myCluster != emitter->myCluster || nextEmitter->myClusterIndex != emitter->myClusterIndex))
					break;
				// Refilling from the head of the group, not from the next item, keeps the vertices
				// of the whole group in the buffer together. If the next item still has no room,
				// the group is drawn as it is and that item heads the next one, with a fill of its
				// own.
				if (next->myParticleFirstVertex == -1)
				{
					(void)FillEmitterBuffers(groupFirst);
					if (next->myParticleFirstVertex == -1)
						break;
				}
				merged.push_back(nextEmitter);
				++myMergedEmitters;
				++i;
			}
		}
		// The offsets are read from the item only now, because a refill during merging may have
		// moved the vertices.
		emitter->Draw(merged, item->myParticleFirstVertex, item->myParticleSecondWord);
		previousFogged = fogged;
		++i;
	}
	if (view)
	{
		view->myFogStart = fogStart;
		view->myFogEnd = fogEnd;
	}
	myEmittersDrawn += aCount;
	return true;
}

void QR_ParticleRender::SetDefaultStates()
{
	if (QR_VertexShader* shader = QR_VertexShader::GetDefaultShader())
	{
		(void)shader->Activate(myParticleEntry);
		QR_D3DVS_NormalMesh::UseWorldSpaceInputs(shader);
		// The particles' map coordinates cover the whole map.
		if (auto* generated = dynamic_cast<QR_D3DVS_NormalMesh*>(shader))
		{
			generated->myConstantInputs.myMapSize[0] = locMapSize;
			generated->myConstantInputs.myMapSize[1] = locMapSize;
		}
		(void)shader->SetConstants(nullptr);
	}
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthWriteFlag = false;
	states.myFilterMethod = 3;
	(void)QR_Render::ourRenderer->SetRenderStates(states, -21);
}

void QR_ParticleRender::SetNormalMappedStates(const f32 (&aPosition)[3], const f32 (&aSun)[3], bool aClusterLightFlag)
{
	QR_Render::EnterDeviceLock();
	PrivSetLitStates(myNormalMappedShader, aPosition, aSun, aClusterLightFlag);
	QR_Render::LeaveDeviceLock();
}

void QR_ParticleRender::SetSixLightStates(const f32 (&aPosition)[3], const f32 (&aSun)[3], bool aClusterLightFlag)
{
	PrivSetLitStates(mySixLightShader, aPosition, aSun, aClusterLightFlag);
}

void QR_ParticleRender::PrivSetLitStates(QR_CustomShader* aShader, const f32 (&aPosition)[3], const f32 (&aSun)[3],
	bool aClusterLightFlag)
{
	if (aShader)
		aShader->Activate();
	// Register layout: 0 to 3 projection, 4 and 5 fog, 6 sun, 7 light position, 8 cluster light, 9
	// to 12 view matrix, 13 map scale. Without a view the matrices and fog stay zero.
	f32 constants[14][4] = {};
	const QR_View* view = QR_View::ourCurrentView;
	if (view)
	{
		locTransposed(view->myCamera.myRenderProjection, &constants[0][0]);
		// The lower limit of 1 prevents a division by zero when the fog start and end coincide.
		// With fog from 100 to 300, the first two constants are -0.005 and 1.5: distance * -0.005
		// + 1.5 gives 1 at 100 and 0 at 300.
		const f32 range = std::max(view->myFogEnd - view->myFogStart, 1.0f);
		const f32 fog[4] = {-1.0f / range, view->myFogEnd / range, 1.0f, 2.0f};
		std::copy(fog, fog + 4, constants[4]);
		const f32 fog2[4] = {view->myFogMinimum, 1.0f - view->myFogMinimum, view->myFogExponent, 0.0f};
		std::copy(fog2, fog2 + 4, constants[5]);
		locTransposed(view->myViewMatrix, &constants[9][0]);
	}
	const f32 sun[4] = {aSun[0], aSun[1], aSun[2], 1.0f};
	std::copy(sun, sun + 4, constants[6]);
	const f32 position[4] = {aPosition[0], aPosition[1], aPosition[2], 1.0f};
	std::copy(position, position + 4, constants[7]);
	const f32 cluster[4] = {aClusterLightFlag ? 0.5f : 0.0f, aClusterLightFlag ? 0.5f : 1.0f, 0.0f, 0.0f};
	std::copy(cluster, cluster + 4, constants[8]);
	constants[13][0] = 1.0f / locMapSize;
	constants[13][1] = 1.0f / locMapSize;
	QR_Render::ourRenderer->SetVertexShaderConstants(0, &constants[0][0], 14);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthWriteFlag = false;
	states.myFilterMethod = 3;
	(void)QR_Render::ourRenderer->SetRenderStates(states, -21);
}
