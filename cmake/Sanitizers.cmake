# One checking build can carry both: the tests under the sanitizers and the fuzz targets, whose
# libFuzzer needs the coverage hooks (fuzzer-no-link) in everything they link.
if(PELLIX_SANITIZE OR PELLIX_FUZZ)
  set(pellix_sanitizers address,undefined)
  if(PELLIX_FUZZ)
    set(pellix_sanitizers fuzzer-no-link,${pellix_sanitizers})
  endif()
  add_compile_options(-fsanitize=${pellix_sanitizers} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PELLIX_SANITIZE)
  add_compile_options(-fno-sanitize-recover=undefined)
endif()
