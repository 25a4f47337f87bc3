// TV3D_BloomSetup: a named list of bloom phases read from a set-up file, and
// its weight over time: after the delay it fades in, holds (forever by
// default) and fades out, or it fades out from where it is when told to.
// A finished set-up has weight 0 and is removed by the manager.
//
// The set-up file is outside input: XML with the root "bloom" and
// myVersion "1", "setup" children named by "name", "phase" elements whose
// attributes are the phase's fields and an optional "colorramp" child. A
// file that cannot be read or parsed, a wrong root or version, or a missing
// set-up logs its "Bloom: ..." line and gives failure; a phase whose ramp
// cannot be read is dropped (failure, the others kept).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

struct TV3D_BloomPhase;
namespace QC_Xml
{
	class Document;
	class Element;
}

class TV3D_BloomSetup
{
public:
	// The running number the next phase takes.
	static inline s32 ourNextPhaseId = 0;

	TV3D_BloomSetup();
	~TV3D_BloomSetup();
	TV3D_BloomSetup(const TV3D_BloomSetup&) = delete;
	TV3D_BloomSetup& operator=(const TV3D_BloomSetup&) = delete;

	// A set-up loaded from the file; null (nothing kept) when loading fails.
	static TV3D_BloomSetup* Create(const char* aFileName, const char* aName);
	bool Load(const char* aFileName, const char* aName);
	// Load over a text in memory; aFileName only names it in the messages.
	bool LoadFromText(const char* aText, u32 aLength, const char* aFileName, const char* aName);
	// Reads the phases of a "setup" element in order.
	bool ReadPhases(const QC_Xml::Element& aSetup);
	// The file (or text) parsed into aDocument with its root checked: the
	// root element, or null with the file's message logged.
	static const QC_Xml::Element* ReadFile(const char* aFileName, QC_Xml::Document& aDocument);
	static const QC_Xml::Element* ReadText(
		const char* aText, u32 aLength, const char* aFileName, QC_Xml::Document& aDocument);

	void SetTimes(f32 aDelay, f32 aFadeIn, f32 aHold, f32 aFadeOut);
	// Fades out from the current weight over aDuration (nothing when a
	// fade-out runs already).
	void StartFadeOut(f32 aDuration);
	bool IsFadingOut() const { return myFadeOutClock >= -999.0f; }
	// Once per frame number: advances the local time by aFrameTime and
	// computes the weight; true when the set-up is finished.
	bool UpdateWeight(f32 aFrameTime, s32 aFrameNumber);

	void DeletePhases();

	std::string myName;
	QC_GrowingArray<TV3D_BloomPhase*> myPhases;
	f32 myLocalTime = 0.0f;
	f32 myDelay = 0.0f;
	f32 myFadeIn = 0.0f;
	f32 myHold = 1e30f;
	f32 myFadeOut = 0.0f;
	f32 myWeight = 0.0f;
	f32 myFadeOutClock = -1000.0f;
	f32 myFadeOutDuration = -1000.0f;
	s32 myLastFrame = -1;
	bool myFinishedFlag = false;

private:
	// The named set-up of a checked root read into this one.
	bool PrivReadSetup(const QC_Xml::Element* aRoot, const char* aFileName, const char* aName);
};

