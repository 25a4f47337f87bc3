// TV3D_RAdeziPage: a page of the in-engine movie player loaded ahead of its
// showing: its movie with its models, and its narration sound (created, not
// started). The player makes one per Preload; the load
// runs at once or as a job on the process's worker pool, and the page's
// semaphore (count 0, maximum 1) is released when the load is done. The
// player takes the movie and the sound when it shows the page, or deletes
// the page unused.
//
// Threads: the page is made, waited for, taken from and deleted on the main
// thread. A background load touches nothing but the page's movie, which the
// main thread made empty before queueing the job (the renderer's own lists
// are guarded by its device and resource locks). The narration sound is
// created on the main thread when the load starts, as the sound engine's
// categories and instances belong to it. Wait releases the allocator lock
// and the renderer's locks for the time it waits, so that the job can take
// them, and takes them back to the same depths.
#pragma once

#include "TV3D_RAdeziPresentation.h"

#include "QC_Types.h"
#include "QT_Mutex.h"

#include <memory>
#include <string>

class QM_Movie;
struct QM_MovieItem;
class TV3D_ShadowInstance;
class QT_Supervisor;
class TV3D_RAdeziPlayer;

class TV3D_RAdeziPage
{
public:
	TV3D_RAdeziPage(const char* aMovieFile, const char* aNarrationFile, TV3D_RAdeziPlayer* anOwner);
	// Waits for a load still running; then deletes the movie and releases
	// the sound that were not taken.
	~TV3D_RAdeziPage();
	TV3D_RAdeziPage(const TV3D_RAdeziPage&) = delete;
	TV3D_RAdeziPage& operator=(const TV3D_RAdeziPage&) = delete;

	// Starts the load, once: with aBackgroundFlag as a job of aSupervisor
	// (null: at once), else at once on the calling thread. A job the pool
	// refuses runs at once too. True when the load was queued.
	bool Start(bool aBackgroundFlag, QT_Supervisor* aSupervisor);
	// Returns once the load is done (at once after the first return, or
	// when the load never started).
	void Wait();
	// The loaded movie (null when it could not be loaded) and the narration
	// sound (none when the page names none or it could not be made); the
	// caller owns what it takes. Wait first.
	std::unique_ptr<QM_Movie> TakeMovie();
	TV3D_RAdeziSound TakeSound();

	const std::string& GetMovieFile() const { return myMovieFile; }
	const std::string& GetNarrationFile() const { return myNarrationFile; }
	TV3D_RAdeziPlayer* GetOwner() const { return myOwner; }

	// Loads a movie with its models from aFile into the empty aMovie: the
	// binary form first, else the scene text. False when neither form loads
	// or the name leaves the data folder. The models' shadows are made
	// afterwards on the main thread (CreateModelShadows).
	[[nodiscard]] static bool LoadMovie(QM_Movie& aMovie, const char* aFile);
	// Gives each model of aMovie the stencil shadow of its shadow file (the
	// model file's name with ".qrb" cut off and ".sdw" added), kept in the
	// item's attachment: while the shadow quality (the shadow manager's
	// mode) is 1, or always with aForceFlag. A file that gives no shadow is
	// logged "couldn't load (<file>)". Main thread: the shadow templates are
	// shared without a lock.
	static void CreateModelShadows(QM_Movie& aMovie, bool aForceFlag);
	// The shadow CreateModelShadows left on an item (null: none), and the
	// deletion of every such shadow of aMovie.
	static TV3D_ShadowInstance* GetModelShadow(const QM_MovieItem& anItem);
	static void DeleteModelShadows(QM_Movie& aMovie);

private:
	// The job's entry: the argument block holds the page's address.
	static void PrivRun(void* anArgument);
	// Loads the movie and releases the semaphore (any thread).
	void PrivLoad();
	void PrivReleaseSound();

	std::string myMovieFile;
	std::string myNarrationFile;
	TV3D_RAdeziPlayer* myOwner;
	// Written by the load, read after the semaphore.
	std::unique_ptr<QM_Movie> myMovie;
	bool myLoadedFlag = false;
	TV3D_RAdeziSound mySound;
	QT_Semaphore mySemaphore;
	// Main thread only.
	bool myStartedFlag = false;
	bool myWaitedFlag = false;
};
