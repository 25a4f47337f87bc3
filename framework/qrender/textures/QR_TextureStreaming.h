// QR_TextureStreaming: the process-wide switches and settings of texture
// streaming, its list of members and its clock. A streaming member is a
// large texture whose full device data are dropped when it has not been
// drawn for a while (its low-resolution variant stays) and loaded again in
// the background on the renderer's texture task when it is drawn again;
// QR_Texture::UpdateStreaming and QR_Texture::StreamInJob do the work.
//
// The switches and settings are atomics: their owners (the loaders, the
// application's frame update, the world renderer) write them on the main
// thread while the render thread and the texture task read them. The member
// list is guarded by the device lock; a member holds no reference of the list
// and leaves it through QR_Texture::ReleaseDeviceData.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QC_ClockSource;
class QR_Texture;

class QR_TextureStreaming
{
public:
	// The "tex_streaming" option: without it nothing streams.
	static inline std::atomic<bool> ourOptionFlag{false};
	// On only while the map's mega-texture tiles or a movie load: candidates
	// are marked only then.
	static inline std::atomic<bool> ourPerLoadFlag{false};
	// A new member starts swapped out; its full data come only from the
	// streaming.
	static inline std::atomic<bool> ourDeferredFlag{false};
	// Smallest width x height of a candidate, in texels.
	static inline std::atomic<s32> ourCandidateSize{262144};
	// Milliseconds added to the clock for a member never used yet.
	static inline std::atomic<s32> ourGraceTimeMs{0};
	// While on, nothing is dropped and no reload is queued.
	static inline std::atomic<bool> ourPausedFlag{false};
	// Chooses the quick limit.
	static inline std::atomic<bool> ourQuickFlag{false};
	// Milliseconds without use after which full data are dropped.
	static inline std::atomic<s32> ourSwapoutMs{2000};
	static inline std::atomic<s32> ourSwapoutQuickMs{500};
	// Milliseconds the job sleeps before each reload (negative: none).
	static inline std::atomic<s32> ourLoadThreadDebugSleepMs{0};

	// The clock of last uses and limits (milliseconds); null restores the
	// system clock. Tests install one they advance.
	static void SetClock(QC_ClockSource* aClock);
	static QC_ClockSource& GetClock();
	static s32 Now();
	// The limit in force: the quick one while the quick switch is on.
	static s32 GetLimitMs();

	// Member list (device lock). AddMember marks the texture as a member;
	// RemoveMember does nothing for a texture that is not in the list.
	static void AddMember(QR_Texture* aTexture);
	static void RemoveMember(QR_Texture* aTexture);
	static s32 GetMemberCount();
	static QR_Texture* GetMember(s32 anIndex);

	// The back ends' candidate marking for a texture they load directly from
	// a ".dds" file of aWidth x aHeight texels: with the option and the
	// per-load switch on, a texture big enough that is no member yet, has no
	// key of its own and is no cube face becomes a member (its list entry
	// follows with its low-resolution variant). True when it starts swapped
	// out (the deferred switch): then only its size is recorded.
	static bool MarkCandidate(QR_Texture* aTexture, s32 aWidth, s32 aHeight);

	// True on a thread while it reloads a texture for the streaming.
	static bool IsBackgroundLoaderThread();
	static void SetBackgroundLoaderThread(bool aLoaderFlag);
};
