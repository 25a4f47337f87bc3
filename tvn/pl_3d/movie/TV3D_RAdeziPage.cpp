/*
 * Loads one movie page ahead of its showing, as a worker job or at once on the calling thread, and
 * hands over the results. Start makes the empty movie and the narration sound, PrivLoad fills the
 * movie and signals the semaphore, and both take methods go through Wait before they read
 * anything. Taken before Start, a page gives nothing. The static shadow functions work on a given
 * movie and keep each shadow in its model item's attachment until it is deleted or taken over.
 */
#include "TV3D_RAdeziPage.h"

#include "PL3D_World.h"
#include "QC_AllocatorLockRelease.h"
#include "QC_Debug.h"
#include "QM_Movie.h"
#include "QR_MainObject.h"
#include "QR_RenderLockRelease.h"
#include "QS2_Engine.h"
#include "QT_Supervisor.h"

#include "TV3D_RAdeziPlayer.h"
#include "TV3D_ShadowInstance.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowTemplate.h"

namespace
{
	// The job's argument carries just the page's address, so the page must outlive the load; the
	// wait in the destructor sees to that.
	struct locJob
	{
		TV3D_RAdeziPage* myPage;
	};
}

TV3D_RAdeziPage::TV3D_RAdeziPage(const char* aMovieFile, const char* aNarrationFile, TV3D_RAdeziPlayer* anOwner)
	: myMovieFile(aMovieFile ? aMovieFile : "")
	, myNarrationFile(aNarrationFile ? aNarrationFile : "")
	, myOwner(anOwner)
{
	mySemaphore.Create();
}

TV3D_RAdeziPage::~TV3D_RAdeziPage()
{
	Wait();
	myMovie.reset();
	PrivReleaseSound();
	mySemaphore.Destroy();
}

bool TV3D_RAdeziPage::Start(bool aBackgroundFlag, QT_Supervisor* aSupervisor)
{
	if (myStartedFlag)
		return false;
	myStartedFlag = true;
	// Made here, on the main thread: a movie's view counts itself in the
	// renderer's views.
	myMovie = std::make_unique<QM_Movie>();
	if (!myNarrationFile.empty() && QS2_Engine::ourEngine)
	{
		mySound.myFile = myNarrationFile;
		mySound.mySound = QS2_Engine::CreateSoundFromFile(myNarrationFile.c_str(), TV3D_RAdeziPlayer::SPEECH_CATEGORY, nullptr, 0);
	}
	if (aBackgroundFlag && aSupervisor && QT_Supervisor::PostTask(nullptr, aSupervisor, &PrivRun, locJob{this}))
		return true;
	// The semaphore is signalled on this path too, so a later Wait finds its count at 1 and does
	// not block.
	PrivLoad();
	return false;
}

void TV3D_RAdeziPage::PrivRun(void* anArgument)
{
	static_cast<locJob*>(anArgument)->myPage->PrivLoad();
}

void TV3D_RAdeziPage::PrivLoad()
{
	myLoadedFlag = LoadMovie(*myMovie, myMovieFile.c_str());
	// Nothing of the page is touched after the release: the main thread may
	// delete it at once.
	mySemaphore.Signal();
}

void TV3D_RAdeziPage::Wait()
{
	if (!myStartedFlag || myWaitedFlag)
		return;
	{
		// The allocator lock first, the render locks after it: they are
		// taken back in the opposite order, device and resource locks before
		// the allocator's.
		QC_AllocatorLockRelease allocator;
		QR_RenderLockRelease render;
		(void)mySemaphore.Wait();
	}
	// One load gives one signal, so a second wait on the semaphore would block forever; the flag
	// turns later calls into no-ops.
	myWaitedFlag = true;
}

std::unique_ptr<QM_Movie> TV3D_RAdeziPage::TakeMovie()
{
	Wait();
	if (!myLoadedFlag)
		return nullptr;
	myLoadedFlag = false;
	return std::move(myMovie);
}

TV3D_RAdeziSound TV3D_RAdeziPage::TakeSound()
{
	Wait();
	TV3D_RAdeziSound sound = mySound;
	// Emptied so that the page's destructor does not stop and destroy a sound the caller now owns.
	mySound = TV3D_RAdeziSound();
	return sound;
}

void TV3D_RAdeziPage::PrivReleaseSound()
{
	if (mySound.mySound)
	{
		mySound.mySound->Stop();
		mySound.mySound->Destroy();
	}
	mySound = TV3D_RAdeziSound();
}

bool TV3D_RAdeziPage::LoadMovie(QM_Movie& aMovie, const char* aFile)
{
	return PL3D_World::LoadMovieFile(aMovie, aFile);
}

void TV3D_RAdeziPage::CreateModelShadows(QM_Movie& aMovie, bool aForceFlag)
{
	if (!aForceFlag && TV3D_ShadowManager::ourShadowMode != 1)
		return;
	for (QM_MovieItem* item : aMovie.myItems)
	{
		QR_MainObject* model = item->myType == QM_ITEM_MODEL ? item->GetMainObject() : nullptr;
		char shadowFile[260];
		if (item->myAttachment || !PL3D_World::GetShadowFile(model, shadowFile))
			continue;
		// Stencil shadows while they are made, whatever the quality.
		const s32 savedMode = TV3D_ShadowManager::ourShadowMode;
		// The mode is shared by the whole program, so it is forced just around the creation and
		// put back before the result is looked at.
		TV3D_ShadowManager::ourShadowMode = 1;
		item->myAttachment = TV3D_ShadowTemplate::CreateInstance(shadowFile, model, 1);
		TV3D_ShadowManager::ourShadowMode = savedMode;
		if (!item->myAttachment)
			QC_LOG("couldn't load (%s)", shadowFile);
	}
}

TV3D_ShadowInstance* TV3D_RAdeziPage::GetModelShadow(const QM_MovieItem& anItem)
{
	return anItem.myType == QM_ITEM_MODEL ? static_cast<TV3D_ShadowInstance*>(anItem.myAttachment) : nullptr;
}

void TV3D_RAdeziPage::DeleteModelShadows(QM_Movie& aMovie)
{
	for (QM_MovieItem* item : aMovie.myItems)
	{
		// Items that are not models give null here, for which delete does nothing, and their
		// attachment is left alone.
		delete GetModelShadow(*item);
		if (item->myType == QM_ITEM_MODEL)
			item->myAttachment = nullptr;
	}
}
