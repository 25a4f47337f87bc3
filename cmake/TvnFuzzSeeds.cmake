# Fills a fuzz target's seed folder (cmake -P; see tvn_fuzz_seeds):
#   -DSEEDS=<folder> -DPATTERNS=<pattern>|<pattern>|...
# Every file under a pattern's folder that matches it is copied in, named
# <its folder's name>_<its name> so that equal names of two folders stay apart.
file(REMOVE_RECURSE ${SEEDS})
file(MAKE_DIRECTORY ${SEEDS})
string(REPLACE "|" ";" _patterns "${PATTERNS}")
foreach(_pattern ${_patterns})
  file(GLOB_RECURSE _files LIST_DIRECTORIES false ${_pattern})
  foreach(_file ${_files})
    get_filename_component(_name ${_file} NAME)
    get_filename_component(_folder ${_file} DIRECTORY)
    get_filename_component(_folder ${_folder} NAME)
    file(COPY_FILE ${_file} ${SEEDS}/${_folder}_${_name})
  endforeach()
endforeach()
