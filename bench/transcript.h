/* The complete transcript of a run with inputs 5, 10, 10, 20, 30 and an
 * empty pause line, for the floor programs of the whole-run benchmark. */
#ifndef QUORLAP_BENCH_TRANSCRIPT_H
#define QUORLAP_BENCH_TRANSCRIPT_H

#define STARS8 "********"
#define STARS56 STARS8 STARS8 STARS8 STARS8 STARS8 STARS8 STARS8
#define STARS57 STARS56 "*"

/* Each record after the first follows the CR LF owed to the one before it;
 * the pause ends the last result's line, and the exit ends the prompt's. */
static const char transcript[] =
    "Credits:"
    "\r\nProgrammed by Varnuskelby (Thanks)"
    "\r\n"
    "\r\nVolume and weight calculation of a cylinder and cone with shared radius"
    "\r\n" STARS56 "\r\nEnter the shared radius of cylinder and cone.(cm)"
    "\r\nBase area=      78.539820 cm2"
    "\r\n" STARS57 "\r\nEnter the height of the cylinder. (cm)"
    "\r\nVolume of the cylinder=     785.398200 cm3"
    "\r\n" STARS57 "\r\nEnter the height of the cone. (cm)"
    "\r\nVolume of the cone=     261.799400 cm3"
    "\r\n" STARS57 "\r\nTotal Volume=    1047.198000 cm3"
    "\r\n" STARS57 "\r\nFor cylinder which is made of steel:"
    "\r\nEnter a new height (same radius) (cm)"
    "\r\nWeight of the cylinder=      12.330750 kg"
    "\r\n" STARS57 "\r\nFor cone which is made of lead:"
    "\r\nEnter a new height (same radius) (cm)"
    "\r\nWeight of the cone=       8.953540 kg"
    "\r\n" STARS57 "\r\nTotal weight=      21.284290 kg"
    "\r\nPause - Please enter a blank line (to continue) or a DOS command.\r\n"
    "\r\n";

#endif
