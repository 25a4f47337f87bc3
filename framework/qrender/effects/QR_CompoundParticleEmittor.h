// QR_CompoundParticleEmittor: the emitter of a compound definition: one
// child emitter per definition its list names, run together. A compound
// whose list names itself, directly or through other compounds, gets no
// child for that name (it would build children without end).
#pragma once

#include "QR_ParticleEmittor.h"

#include <vector>

class QR_SharedCompoundParticleData;

class QR_CompoundParticleEmittor : public QR_ParticleEmittor
{
public:
	QR_CompoundParticleEmittor() = default;
	// Deletes the children, last first, and releases the definition.
	~QR_CompoundParticleEmittor() override;

	bool SetSharedData(QR_SharedParticleData* aData) override;
	QR_SharedParticleData* GetSharedData() const override;
	void Update(const QC_Matrix44* aParentMatrix, bool aVisibleFlag) override;
	void Start() override;
	void Kill() override;
	bool IsActive() const override;
	void StopEmitting() override;
	bool Trigger(f32 aTime) override;
	void SetOwner(QR_MainObject* anOwner, s32 aBone) override;
	// Child i gets myDistanceBias + i x 0.01.
	void SpreadDistanceBias() override;
	f32 GetRadius() const override;
	s32 GetPostFx() const override;

	// The batcher never merges compound emitters and draws their children.
	bool FillBuffers(QR_ViewItem&, u8*, s32&, s32, u16*, s32&, s32) override { return true; }
	void Draw(const std::vector<QR_ParticleEmittor*>& someMerged, s32 aFirstVertex, s32 aSecondWord) override;
	void Simulate() override {}
	bool UsesNormalMappedShader() const override { return false; }
	bool UsesSixPointLightShader() const override { return false; }
	bool UsesClusterLight() const override { return false; }
	bool IsFogged() const override { return true; }

	QR_SharedCompoundParticleData* myDefinition = nullptr; // one reference
	bool myActiveFlag = false;
	std::vector<QR_ParticleEmittor*> myChildren; // owned

private:
	void PrivDeleteChildren();
};
