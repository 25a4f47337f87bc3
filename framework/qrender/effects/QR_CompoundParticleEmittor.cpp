/*
 * Builds a tree of particle emitters from shared definitions and runs it as one emitter.
 * QR_ParticleEmittor::Create picks the class by the definition's kind and calls SetSharedData,
 * which for a compound calls Create again for its named children. A per-thread stack of the
 * definitions being built ends that recursion when a name leads back to one of them. The compound
 * owns its children and forwards calls such as Start, Update and Draw to them.
 */
#include "QR_CompoundParticleEmittor.h"

#include "QR_GenericParticleEmittor.h"
#include "QR_ParticleScheduler.h"
#include "QR_SharedCompoundParticleData.h"

#include "QC_Debug.h"

#include <algorithm>
#include <vector>

namespace
{
	// The compound definitions whose children this thread is building.
	thread_local std::vector<const QR_SharedParticleData*> locExpanding;
}

QR_ParticleEmittor* QR_ParticleEmittor::Create(QR_SharedParticleData* aData)
{
	if (!aData)
		return nullptr;
	QR_ParticleEmittor* emitter = nullptr;
	if (aData->myKind == QR_PARTICLEDATA_GENERIC)
		emitter = new QR_GenericParticleEmittor();
	else if (aData->myKind == QR_PARTICLEDATA_COMPOUND)
		emitter = new QR_CompoundParticleEmittor();
	else
		return nullptr;
	// A refused definition leaves no half-built emitter behind; the caller gets null.
	if (!emitter->SetSharedData(aData))
	{
		delete emitter;
		return nullptr;
	}
	return emitter;
}

QR_CompoundParticleEmittor::~QR_CompoundParticleEmittor()
{
	PrivDeleteChildren();
	if (myDefinition)
		myDefinition->Release();
}

void QR_CompoundParticleEmittor::PrivDeleteChildren()
{
	while (!myChildren.empty())
	{
		delete myChildren.back();
		myChildren.pop_back();
	}
}

QR_SharedParticleData* QR_CompoundParticleEmittor::GetSharedData() const
{
	return myDefinition;
}

bool QR_CompoundParticleEmittor::SetSharedData(QR_SharedParticleData* aData)
{
	if (aData && aData->myKind != QR_PARTICLEDATA_COMPOUND)
		return false;
	// The new reference is taken before the old one is dropped, so setting the same definition
	// again cannot free it in between.
	if (aData)
		aData->AddRef();
	if (myDefinition)
		myDefinition->Release();
	myDefinition = static_cast<QR_SharedCompoundParticleData*>(aData);
	PrivDeleteChildren();
	if (!myDefinition)
		return true;
	locExpanding.push_back(myDefinition);
	for (const std::string& name : myDefinition->myNames)
	{
		QR_SharedParticleData* child = QR_SharedParticleData::GetSharedData(name.c_str());
		if (!child)
			continue;
		// With A listing B and B listing A, the stack is A, B when A comes up again, and that name
		// is skipped. A name listed twice side by side passes, since a child is popped once it is
		// built.
		if (std::find(locExpanding.begin(), locExpanding.end(), child) != locExpanding.end())
		{
			QC_ERROR("ARTTEAM: Compound particle definition %s lists itself through %s", myDefinition->GetName(),
				name.c_str());
			child->Release();
			continue;
		}
		QR_ParticleEmittor* emitter = QR_ParticleEmittor::Create(child);
		child->Release();
		if (!emitter)
			continue;
		emitter->myParent = this;
		myChildren.push_back(emitter);
	}
	locExpanding.pop_back();
	SpreadDistanceBias();
	return true;
}

void QR_CompoundParticleEmittor::Update(const QC_Matrix44* aParentMatrix, bool aVisibleFlag)
{
	myDrawCount = 0;
	if (!myActiveFlag)
		return;
	for (QR_ParticleEmittor* child : myChildren)
	{
		myDrawCount += child->myDrawCount;
		child->Update(aParentMatrix, aVisibleFlag);
	}
}

void QR_CompoundParticleEmittor::Start()
{
	myActiveFlag = true;
	for (QR_ParticleEmittor* child : myChildren)
		child->Start();
}

void QR_CompoundParticleEmittor::Kill()
{
	myActiveFlag = false;
	for (QR_ParticleEmittor* child : myChildren)
		child->Kill();
}

bool QR_CompoundParticleEmittor::IsActive() const
{
	if (!myActiveFlag)
		return false;
	for (const QR_ParticleEmittor* child : myChildren)
		if (child->IsActive())
			return true;
	return false;
}

void QR_CompoundParticleEmittor::StopEmitting()
{
	// myActiveFlag stays set, so Update goes on running the children after they stop emitting.
	for (QR_ParticleEmittor* child : myChildren)
		child->StopEmitting();
}

bool QR_CompoundParticleEmittor::Trigger(f32 aTime)
{
	bool any = false;
	// The call stands before the ||, so a child is triggered even when an earlier one has already
	// returned true.
	for (QR_ParticleEmittor* child : myChildren)
		any = child->Trigger(aTime) || any;
	if (any)
		myActiveFlag = true;
	return any;
}

void QR_CompoundParticleEmittor::SetOwner(QR_MainObject* anOwner, s32 aBone)
{
	myOwner = anOwner;
	for (QR_ParticleEmittor* child : myChildren)
		child->SetOwner(anOwner, aBone);
}

void QR_CompoundParticleEmittor::SpreadDistanceBias()
{
	for (size_t i = 0; i < myChildren.size(); ++i)
		myChildren[i]->myDistanceBias = myDistanceBias + f32(i) * 0.01f;
}

f32 QR_CompoundParticleEmittor::GetRadius() const
{
	// The radius is at least 0.1, which is also the result without children.
	f32 radius = 0.1f;
	for (const QR_ParticleEmittor* child : myChildren)
		radius = std::max(radius, child->GetRadius());
	return radius;
}

s32 QR_CompoundParticleEmittor::GetPostFx() const
{
	s32 value = 0;
	for (const QR_ParticleEmittor* child : myChildren)
		value = std::max(value, child->GetPostFx());
	return value;
}

void QR_CompoundParticleEmittor::Draw(const std::vector<QR_ParticleEmittor*>& someMerged, s32, s32)
{
	if (!QR_ParticleScheduler::ourEnabledFlag)
		return;
	for (QR_ParticleEmittor* child : myChildren)
		child->Draw(someMerged, -1, -1);
}
