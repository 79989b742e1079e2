# Makes the demonstration machine: a prefix whose drive E: is a CD-ROM
# drive holding the sample animations, with the player in its system
# folder. Run as: cmake -DPREFIX=... -DCD=... -DPLAYER=... -DSAMPLES=... -P make_prefix.cmake
file(REMOVE_RECURSE ${PREFIX} ${CD})
file(MAKE_DIRECTORY ${PREFIX}/drive_c/WINDOWS/SYSTEM ${CD})
file(WRITE ${PREFIX}/machine.ini "[Drives]\r\nC=drive_c\r\nE=${CD}\r\n[Types]\r\nE=cdrom\r\n[Labels]\r\nE=ORVANTA\r\n[Display]\r\nWidth=800\r\nHeight=600\r\n")
file(GLOB samples ${SAMPLES}/*.OA)
file(COPY ${samples} DESTINATION ${CD})
file(COPY ${PLAYER} DESTINATION ${PREFIX}/drive_c/WINDOWS/SYSTEM)
