# House warnings: on everywhere, and kept clean.
add_library(pellix_warnings INTERFACE)
# A file's constant that nothing reads is dead: GCC's -Wall leaves that out for C++ (level 1
# looks at the file itself, not at the headers it includes); Clang's -Wall has it.
target_compile_options(pellix_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers
                       $<$<CXX_COMPILER_ID:GNU>:-Wunused-const-variable=1>)
