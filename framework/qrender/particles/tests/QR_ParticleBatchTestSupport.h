// Test helpers of the particle batcher: an emitter that writes a quad per
// particle into the batcher's buffers and notes what it is asked into the
// renderer's log, and an item drawer that hands the views' particle runs to a
// batcher.
#pragma once

#include "QR_ParticleEmittor.h"
#include "QR_ParticleRender.h"
#include "QR_RecordingRender.h"
#include "QR_View.h"
#include "QR_ViewItem.h"

#include <string>

// Stands in for a real emitter so that a test can see what the batcher asks of it. FillBuffers
// only moves the write positions and leaves the buffers untouched; Draw and Simulate add one line
// each to the log, in the order they are called.
class QR_BatchTestEmitter : public QR_ParticleEmittor
{
public:
	QR_BatchTestEmitter(QR_RecordingLog* aLog, const char* aName, QR_SharedParticleData* aShared, s32 aParticles = 2)
		: myLog(aLog), myName(aName), myShared(aShared)
	{
		myNumParticles = aParticles;
	}

	QR_SharedParticleData* GetSharedData() const override { return myShared; }
	bool SetSharedData(QR_SharedParticleData* aData) override
	{
		myShared = aData;
		return true;
	}
	void Update(const QC_Matrix44*, bool) override {}
	void Start() override {}
	void Kill() override {}
	bool IsActive() const override { return true; }
	void StopEmitting() override {}
	bool Trigger(f32) override { return true; }
	f32 GetRadius() const override { return 1.0f; }
	bool FillBuffers(QR_ViewItem& anItem, u8*, s32& aVertexPosition, s32 aVertexCapacity, u16*, s32& anIndexPosition,
		s32 anIndexCapacity) override
	{
		// Each particle takes four vertices and six indices. The vertex position and capacity
		// count bytes, the index ones count indices. When either buffer is too full, the call
		// fails before the item or a position has changed.
		const s32 bytes = myNumParticles * 4 * QR_ParticleRender::VERTEX_STRIDE;
		if (aVertexPosition + bytes > aVertexCapacity || anIndexPosition + myNumParticles * 6 > anIndexCapacity)
			return false;
		anItem.myParticleFirstVertex = aVertexPosition;
		anItem.myParticleSecondWord = anIndexPosition;
		aVertexPosition += bytes;
		anIndexPosition += myNumParticles * 6;
		return true;
	}
	void Draw(const std::vector<QR_ParticleEmittor*>& someMerged, s32 aFirstVertex, s32) override
	{
		// someMerged holds the emitters that go along with this one, not this one itself. The cast
		// needs every one of them to be a QR_BatchTestEmitter.
		std::string merged;
		for (QR_ParticleEmittor* emitter : someMerged)
			merged += " " + static_cast<QR_BatchTestEmitter*>(emitter)->myName;
		// The fog is read at the moment of the draw, so the log shows a range that the batcher
		// sets only for this call. Without a current view it reads 0/0.
		const QR_View* view = QR_View::ourCurrentView;
		myLog->Add("Draw %s first=%d fog=%g/%g shadow=%d with%s", myName.c_str(), aFirstVertex,
			view ? double(view->myFogStart) : 0.0, view ? double(view->myFogEnd) : 0.0,
			QR_ParticleRender::ourShadowPassFlag.load() ? 1 : 0, merged.c_str());
	}
	void Simulate() override { myLog->Add("Simulate %s", myName.c_str()); }
	bool UsesNormalMappedShader() const override { return myNormalMappedFlag; }
	bool UsesSixPointLightShader() const override { return false; }
	bool UsesClusterLight() const override { return false; }
	bool IsFogged() const override { return myFoggedFlag; }

	QR_RecordingLog* myLog;
	std::string myName;
	// Borrowed: no reference is taken or dropped here, so the test must keep the definition alive
	// while the emitter is in use.
	QR_SharedParticleData* myShared;
	bool myFoggedFlag = true;
	bool myNormalMappedFlag = false;
};

class QR_BatchTestDrawer : public QR_ViewItemDrawer
{
public:
	// Registers itself as the one global item drawer. The destructor sets that to null instead of
	// putting an earlier drawer back, so drawers must not overlap in a test.
	explicit QR_BatchTestDrawer(QR_ParticleRender* aBatcher) : myBatcher(aBatcher) { QR_View::ourItemDrawer = this; }
	~QR_BatchTestDrawer() override { QR_View::ourItemDrawer = nullptr; }

	bool HasMergedFirstLightPass(const QR_ViewItem&) override { return false; }
	QR_ViewItemObject PrepareItem(QR_View&, const QR_ViewItem&) override { return QR_ViewItemObject(); }
	void DrawItem(QR_View&, const QR_ViewItem&, QR_ViewPass, s32) override {}
	void DrawParticleBatch(s32 aFirst, s32 aCount) override { (void)myBatcher->RenderBatch(aFirst, aCount); }
	const void* GetFlareSurface(const QR_Light&) override { return nullptr; }
	void BeginFlares() override {}
	void PrepareFlareSurface(const QR_Light&) override {}

	QR_ParticleRender* myBatcher;
};

// Queues one particle item per emitter, drawn in the order given.
inline void QR_BatchTestQueue(QR_View& aView, std::initializer_list<QR_ParticleEmittor*> someEmitters)
{
	// The falling keys 1000, 999, 998 and so on are what keep the given order in the depth-sorted
	// list.
	f32 key = 1000.0f;
	for (QR_ParticleEmittor* emitter : someEmitters)
	{
		QR_ViewItem item;
		item.myDistanceKey = key;
		item.myEmitter = emitter;
		aView.AddDepthSorted(item);
		key -= 1.0f;
	}
}

// The lines of the log that begin with aPrefix.
inline std::vector<std::string> QR_BatchTestLines(const QR_RecordingLog& aLog, const char* aPrefix)
{
	std::vector<std::string> lines;
	// With position 0, rfind can match only at the very start of the line.
	for (const std::string& line : aLog.myLines)
		if (line.rfind(aPrefix, 0) == 0)
			lines.push_back(line);
	return lines;
}
