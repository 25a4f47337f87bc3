// Texture streaming: the settings, the member list and the per-frame
// decision to drop or reload, with the background reload job.
#include "QR_TextureStreaming.h"

#include "QC_ClockSource.h"
#include "QC_Debug.h"
#include "QR_Render.h"
#include "QR_Texture.h"
#include "QT_Supervisor.h"

#include <algorithm>
#include <vector>

namespace
{
	// Null stands for the system clock. GetClock makes that choice on each call, so a change of
	// clock takes effect at the next read.
	std::atomic<QC_ClockSource*> ourStreamingClock{nullptr};
	std::vector<QR_Texture*> ourStreamingMembers; // device lock
	// Each thread has its own copy, so a worker that turns it on for a reload changes nothing for
	// the render thread.
	thread_local bool ourBackgroundLoaderFlag = false;

	class QR_StreamingDeviceLock
	{
	public:
		QR_StreamingDeviceLock() { QR_Render::EnterDeviceLock(); }
		~QR_StreamingDeviceLock() { QR_Render::LeaveDeviceLock(); }
		QR_StreamingDeviceLock(const QR_StreamingDeviceLock&) = delete;
		QR_StreamingDeviceLock& operator=(const QR_StreamingDeviceLock&) = delete;
	};

	// The job record queued on the texture task; it holds one reference.
	struct QR_StreamInJobRecord
	{
		QR_Texture* myTexture;
	};

	// The limit itself already counts as unused: with a last use of 1000 and a limit of 2000, 2999
	// is still in use and 3000 is not. A last use that lies ahead of the clock gives a negative
	// difference and so counts as in use.
	bool PrivIsUnusedFor(const QR_Texture* aTexture, s32 aNow, s32 aLimit)
	{
		return aNow - aTexture->myLastUse.load() >= aLimit;
	}
}

void QR_TextureStreaming::SetClock(QC_ClockSource* aClock)
{
	ourStreamingClock.store(aClock);
}

QC_ClockSource& QR_TextureStreaming::GetClock()
{
	QC_ClockSource* clock = ourStreamingClock.load();
	return clock ? *clock : QC_ClockSource::GetSystemClock();
}

s32 QR_TextureStreaming::Now()
{
	return s32(GetClock().ReadMilliseconds());
}

s32 QR_TextureStreaming::GetLimitMs()
{
	return ourQuickFlag.load() ? ourSwapoutQuickMs.load() : ourSwapoutMs.load();
}

void QR_TextureStreaming::AddMember(QR_Texture* aTexture)
{
	QR_StreamingDeviceLock lock;
	aTexture->myStreamingFlag = true;
	// One entry per texture is a rule here: RemoveMember erases a single entry, so a duplicate
	// would leave a pointer behind after the texture has gone.
	if (std::find(ourStreamingMembers.begin(), ourStreamingMembers.end(), aTexture) == ourStreamingMembers.end())
		ourStreamingMembers.push_back(aTexture);
}

void QR_TextureStreaming::RemoveMember(QR_Texture* aTexture)
{
	QR_StreamingDeviceLock lock;
	auto found = std::find(ourStreamingMembers.begin(), ourStreamingMembers.end(), aTexture);
	if (found != ourStreamingMembers.end())
		ourStreamingMembers.erase(found);
}

s32 QR_TextureStreaming::GetMemberCount()
{
	QR_StreamingDeviceLock lock;
	return s32(ourStreamingMembers.size());
}

QR_Texture* QR_TextureStreaming::GetMember(s32 anIndex)
{
	QR_StreamingDeviceLock lock;
	// The list can shrink between GetMemberCount and this call, since each takes the lock for
	// itself; an index out of range therefore gives null.
	return anIndex >= 0 && size_t(anIndex) < ourStreamingMembers.size() ? ourStreamingMembers[size_t(anIndex)] : nullptr;
}

bool QR_TextureStreaming::MarkCandidate(QR_Texture* aTexture, s32 aWidth, s32 aHeight)
{
	// The product is taken in 64 bits, as 65536 x 65536 does not fit in 32. With the default size
	// 512 x 512 just qualifies and 512 x 256 does not.
	if (!ourOptionFlag.load() || !ourPerLoadFlag.load() || aTexture->myStreamingFlag || !aTexture->myKey.IsEmpty()
		|| aTexture->myCubeFace != 0 || s64(aWidth) * aHeight < ourCandidateSize.load())
		return false;
	aTexture->myStreamingFlag = true;
	aTexture->mySwappedOutFlag = ourDeferredFlag.load();
	return aTexture->mySwappedOutFlag.load();
}

bool QR_TextureStreaming::IsBackgroundLoaderThread()
{
	return ourBackgroundLoaderFlag;
}

void QR_TextureStreaming::SetBackgroundLoaderThread(bool aLoaderFlag)
{
	ourBackgroundLoaderFlag = aLoaderFlag;
}

void QR_Texture::UpdateStreaming()
{
	QR_StreamingDeviceLock lock;
	QR_Render* renderer = QR_Render::ourRenderer;
	const s32 now = QR_TextureStreaming::Now();
	if (QR_TextureStreaming::ourPausedFlag.load())
	{
		// Nothing is dropped while the application loads.
		for (QR_Texture* member : ourStreamingMembers)
		{
			// Moving the last use along makes the limit start again when the pause ends.
			// Swapped-out members keep theirs, so a pause alone asks for no reload.
			if (!member->mySwappedOutFlag.load())
				member->myLastUse = now;
		}
		return;
	}
	const s32 limit = QR_TextureStreaming::GetLimitMs();
	for (QR_Texture* member : ourStreamingMembers)
	{
		if (member->myInFlightFlag.load())
			continue;
		// Zero means never used. With a grace time of 5000 and a limit of 2000, a member first
		// seen at 1000 gets 6000 and is dropped at 8000 if it stays undrawn.
		if (!member->mySwappedOutFlag.load() && member->myLastUse.load() == 0)
			member->myLastUse = now + QR_TextureStreaming::ourGraceTimeMs.load();
		else if (PrivIsUnusedFor(member, now, limit) && member->myDeviceData)
		{
			member->mySwappedOutFlag = true;
			if (renderer)
				renderer->ReleaseTexture(member);
			// Cleared here as well, so that the drop is complete without a renderer; the reload
			// pass below tests this pointer.
			member->myDeviceData = nullptr;
		}
	}
	// A member drawn again since its data were dropped is reloaded in the
	// background; the job's reference keeps it alive until the job has run.
	for (QR_Texture* member : ourStreamingMembers)
	{
		if (member->myInFlightFlag.load() || PrivIsUnusedFor(member, now, limit) || member->myDeviceData)
			continue;
		// The job starts by waiting for the device lock held here, so it finds the reference and
		// the flag in place. A failed post undoes both, and a later frame can try again.
		member->AddRef();
		member->myInFlightFlag = true;
		const QR_StreamInJobRecord job = {member};
		if (!renderer ||
			!QT_Supervisor::PostTask(nullptr, renderer->myTextureTask, &QR_Texture::StreamInJob, job))
		{
			QC_ERROR("Texture streaming: could not queue the reload of %s", member->myName.GetText());
			member->myInFlightFlag = false;
			member->Release();
		}
	}
}

void QR_Texture::StreamInJob(void* aJob)
{
	QR_Texture* texture = static_cast<QR_StreamInJobRecord*>(aJob)->myTexture;
	bool reloadFlag = false;
	{
		QR_StreamingDeviceLock lock;
		// Not when the job holds the last reference, when the data came back
		// meanwhile or when the texture went out of use again.
		reloadFlag = texture->GetRefCount() > 1 && !texture->myDeviceData &&
			!PrivIsUnusedFor(texture, QR_TextureStreaming::Now(), QR_TextureStreaming::GetLimitMs());
	}
	if (reloadFlag)
	{
		// Decision and clean-up hold the lock, but the sleep and the reload run outside those
		// scopes; the in-flight flag makes UpdateStreaming pass over the texture meanwhile.
		texture->mySwappedOutFlag = false;
		const s32 sleepMs = QR_TextureStreaming::ourLoadThreadDebugSleepMs.load();
		if (sleepMs > 0)
			QR_TextureStreaming::GetClock().Sleep(u32(sleepMs));
		QR_TextureStreaming::SetBackgroundLoaderThread(true);
		if (!texture->Reload())
			QC_ERROR("Texture streaming: reload of %s failed", texture->myName.GetText());
		QR_TextureStreaming::SetBackgroundLoaderThread(false);
	}
	QR_StreamingDeviceLock lock;
	// The flag must be cleared before Release, which may destroy the texture.
	texture->myInFlightFlag = false;
	texture->Release();
}
