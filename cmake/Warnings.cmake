# House warnings: on everywhere, and kept clean.
add_library(pellix_warnings INTERFACE)
target_compile_options(pellix_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
