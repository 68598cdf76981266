# Writes build_info.h with today's date; the file changes (and the about box
# is rebuilt) only when the date or the version does.
string(TIMESTAMP MARLO_BUILD_DATE "%Y-%m-%d")
configure_file(${IN} ${OUT} @ONLY)
