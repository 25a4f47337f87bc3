// libFuzzer target: any bytes as a movie file, tried as QMBF and then as
// LightWave scene text like the movie's users do; a movie that loads is
// played at a few times and unloaded. Built only with -DTVN_FUZZ=ON (make
// fuzz).
#include "QI_Time.h"
#include "QM_Movie.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.movie";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	QM_Movie movie;
	if (movie.LoadBinary(input.c_str()) || movie.Load(input.c_str()))
	{
		for (float time = 0.0f; time <= movie.myLength && time < 8.0f; time += 0.7f)
		{
			if (movie.SetTime(time))
				movie.Update(nullptr);
		}
	}
	movie.Unload();
	return 0;
}
