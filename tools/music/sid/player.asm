; VELDRANE intro music driver for the 6581, PAL, 50 calls per second.
;
; Three voices, each running an order list of patterns. Instruments give
; ADSR, a wave table (waveform and arpeggio per tick, drums by waveform
; switches), pulse-width sweep, vibrato, filter routing and a filter program.
; The tune compiler (veldrane_sidtune) writes the tune data and a top file
; that sets LOAD, IRQ and the layout, then includes this file and the data.
;
; Entry points:
;   init  A = song number (0-based); sets up the song.
;   play  one tick; call 50 times per second.
;   init_irq (IRQ = 1 only): init, then install an interrupt handler through
;         $0314/$0315 driven by CIA 1 timer A, so the tune needs no play call.
;
; Pattern bytes: $00-$5f note, $60-$7f instrument, $80-$bf duration in rows
; minus 1, $c0 rest (gate off), $c1 nn filter program nn, $ff end.
; Order bytes:   $00-$bf pattern, $c0-$fe transpose (value - $d0),
;                $ff nn jump to entry nn.

sid      = $d400
zp_pat   = $fb              ; pattern read pointer (2 bytes)
zp_ord   = $fd              ; order list pointer (2 bytes)

FL_ROUTE = $01              ; instrument flag: voice goes through the filter
FL_HR    = $02              ; instrument flag: hard restart on the last tick

NOTE_TOP = 95               ; highest note of the frequency table

!zone entry
init    jmp song_init
play    jmp song_tick

!zone song_init
song_init
        pha
        lda #0
        ldx #$18
-       sta sid,x               ; silence the chip
        dex
        bpl -
        ldx #state_end-state_start-1
-       sta state_start,x
        dex
        bpl -
        pla
        cmp #SONG_COUNT
        bcc +
        lda #0
+       sta cur_song
        tay
        lda song_speed1,y
        sta speed1
        sta cur_speed
        lda song_speed2,y
        sta speed2
        lda song_volume,y
        sta master_vol
        lda song_filter,y
        jsr start_filter
        ldy cur_song
        tya                     ; Y = song * 3 indexes the per-voice tables
        sta tmp
        asl
        clc
        adc tmp
        tay
        ldx #0
-       lda song_ord_lo,y
        sta v_ord_lo,x
        lda song_ord_hi,y
        sta v_ord_hi,x
        lda #<empty_pattern     ; the first fetch moves on to the first order entry
        sta v_pat_lo,x
        lda #>empty_pattern
        sta v_pat_hi,x
        lda #1
        sta v_rows,x
        lda #$fe
        sta v_gate,x
        iny
        inx
        cpx #3
        bne -
        rts

!zone song_tick
song_tick
        ldx #0
-       jsr voice_tick
        inx
        cpx #3
        bne -
        jsr filter_tick
        inc tick
        lda tick
        cmp cur_speed
        bcc +
        lda #0
        sta tick
        lda groove              ; rows alternate between the two speeds
        eor #1
        sta groove
        tay
        lda speed1,y
        sta cur_speed
+       rts

; One tick of voice X: new row, hard restart, wave, pulse, frequency.
!zone voice_tick
voice_tick
        lda tick
        bne .row_done
        dec v_rows,x
        bne .row_done
        jsr fetch
.row_done
        lda v_rows,x            ; last tick of a note: release and zero the
        cmp #1                  ; envelope so the next attack starts clean
        bne .no_hr
        lda tick
        clc
        adc #1
        cmp cur_speed
        bne .no_hr
        ldy v_inst,x
        lda inst_flags,y
        and #FL_HR
        beq .no_hr
        lda #$fe
        sta v_gate,x
        ldy sidoff,x
        lda #0
        sta sid+5,y
        sta sid+6,y
.no_hr
        jsr wave_step
        jsr pulse_step
        jsr freq_out
        ldy sidoff,x
        lda v_wave,x
        and v_gate,x
        sta sid+4,y
        rts

; Reads pattern bytes of voice X up to the next note or rest.
!zone fetch
fetch
        lda v_pat_lo,x
        sta zp_pat
        lda v_pat_hi,x
        sta zp_pat+1
.next
        jsr read_byte
        cmp #$60
        bcc .note
        cmp #$80
        bcc .inst
        cmp #$c0
        bcc .dur
        beq .rest
        cmp #$c1
        beq .filt
        cmp #$ff
        bne .next
        jsr next_pattern
        jmp .next
.inst   and #$1f
        sta v_inst,x
        jmp .next
.dur    and #$3f
        clc
        adc #1
        sta v_dur,x
        jmp .next
.filt   jsr read_byte
        jsr start_filter
        jmp .next
.rest   lda #$fe
        sta v_gate,x
        jmp .done
.note   clc
        adc v_trans,x
        cmp #NOTE_TOP+1
        bcc +
        lda #NOTE_TOP
+       sta v_note,x
        jsr note_on
.done   lda v_dur,x
        sta v_rows,x
        lda zp_pat
        sta v_pat_lo,x
        lda zp_pat+1
        sta v_pat_hi,x
        rts

read_byte
        ldy #0
        lda (zp_pat),y
        inc zp_pat
        bne +
        inc zp_pat+1
+       rts

; Steps the order list of voice X to the next pattern; sets zp_pat.
!zone next_pattern
next_pattern
        lda v_ord_lo,x
        sta zp_ord
        lda v_ord_hi,x
        sta zp_ord+1
.next   ldy v_ord_idx,x
        lda (zp_ord),y
        inc v_ord_idx,x
        cmp #$c0
        bcc .pattern
        cmp #$ff
        beq .jump
        sec
        sbc #$d0
        sta v_trans,x
        jmp .next
.jump   iny
        lda (zp_ord),y
        sta v_ord_idx,x
        jmp .next
.pattern
        tay
        lda pat_lo,y
        sta zp_pat
        lda pat_hi,y
        sta zp_pat+1
        rts

; Starts a note on voice X: instrument state, envelope retrigger.
!zone note_on
note_on
        ldy v_inst,x
        lda inst_wave,y
        sta v_wpos,x
        lda inst_pw_lo,y
        sta v_pw_lo,x
        lda inst_pw_hi,y
        sta v_pw_hi,x
        lda inst_pspd,y
        sta v_pspd,x
        lda inst_vdelay,y
        sta v_vdel,x
        lda inst_vspeed,y
        lsr
        sta v_vcnt,x
        lda #0
        sta v_vacc_lo,x
        sta v_vacc_hi,x
        sta v_vdir,x
        lda #$ff
        sta v_gate,x
        ldy v_note,x            ; vibrato step: a share of one semitone
        lda freq_lo+1,y
        sec
        sbc freq_lo,y
        sta v_vstep_lo,x
        lda freq_hi+1,y
        sbc freq_hi,y
        sta v_vstep_hi,x
        ldy v_inst,x
        lda inst_vshift,y
        beq +
        tay
-       lsr v_vstep_hi,x
        ror v_vstep_lo,x
        dey
        bne -
+       ldy sidoff,x            ; gate off, new envelope; the gate goes on
        lda v_wave,x            ; again at the end of this tick
        and #$fe
        sta sid+4,y
        ldy v_inst,x
        lda inst_sr,y
        pha
        lda inst_ad,y
        ldy sidoff,x
        sta sid+5,y
        pla
        sta sid+6,y
        ldy v_inst,x
        lda inst_filter,y
        beq +
        jsr start_filter
+       rts

; Wave table: one row per tick; $ff nn jumps to row nn, $fe holds.
!zone wave_step
wave_step
        ldy v_wpos,x
        lda wt_wave,y
        cmp #$ff
        bne +
        lda wt_note,y
        tay
        lda wt_wave,y
+       cmp #$fe
        beq .hold
        sta v_wave,x
        lda wt_note,y
        bmi .abs
        clc
        adc v_note,x
        cmp #NOTE_TOP+1
        bcc .set
        lda #NOTE_TOP
        bne .set
.abs    and #$7f
.set    sta v_anote,x
        iny
        tya
        sta v_wpos,x
.hold   rts

; Pulse width sweeps between the instrument's limits and turns round there.
!zone pulse_step
pulse_step
        ldy v_inst,x
        lda v_pspd,x
        beq .done
        bmi .down
        clc
        adc v_pw_lo,x
        sta v_pw_lo,x
        lda v_pw_hi,x
        adc #0
        sta v_pw_hi,x
        lda v_pw_lo,x
        cmp inst_pmax_lo,y
        lda v_pw_hi,x
        sbc inst_pmax_hi,y
        bcc .done
        lda inst_pmax_lo,y
        sta v_pw_lo,x
        lda inst_pmax_hi,y
        sta v_pw_hi,x
        jmp .turn
.down   clc
        adc v_pw_lo,x
        sta v_pw_lo,x
        lda v_pw_hi,x
        adc #$ff
        sta v_pw_hi,x
        lda v_pw_lo,x
        cmp inst_pmin_lo,y
        lda v_pw_hi,x
        sbc inst_pmin_hi,y
        bcs .done
        lda inst_pmin_lo,y
        sta v_pw_lo,x
        lda inst_pmin_hi,y
        sta v_pw_hi,x
.turn   lda v_pspd,x
        eor #$ff
        clc
        adc #1
        sta v_pspd,x
.done   rts

; Frequency of the sounding note plus vibrato, and the pulse registers.
!zone freq_out
freq_out
        ldy v_anote,x
        lda freq_lo,y
        sta tmp_lo
        lda freq_hi,y
        sta tmp_hi
        lda v_vdel,x
        beq .vib
        dec v_vdel,x
        jmp .out
.vib    ldy v_inst,x
        lda inst_vspeed,y
        beq .out
        lda v_vdir,x
        bne .down
        lda v_vacc_lo,x
        clc
        adc v_vstep_lo,x
        sta v_vacc_lo,x
        lda v_vacc_hi,x
        adc v_vstep_hi,x
        sta v_vacc_hi,x
        jmp .count
.down   lda v_vacc_lo,x
        sec
        sbc v_vstep_lo,x
        sta v_vacc_lo,x
        lda v_vacc_hi,x
        sbc v_vstep_hi,x
        sta v_vacc_hi,x
.count  inc v_vcnt,x
        lda v_vcnt,x
        cmp inst_vspeed,y
        bcc .add
        lda #0
        sta v_vcnt,x
        lda v_vdir,x
        eor #1
        sta v_vdir,x
.add    lda tmp_lo
        clc
        adc v_vacc_lo,x
        sta tmp_lo
        lda tmp_hi
        adc v_vacc_hi,x
        sta tmp_hi
.out    ldy sidoff,x
        lda tmp_lo
        sta sid+0,y
        lda tmp_hi
        sta sid+1,y
        lda v_pw_lo,x
        sta sid+2,y
        lda v_pw_hi,x
        sta sid+3,y
        rts

; A = filter program; keeps X.
!zone start_filter
start_filter
        tay
        lda flt_start,y
        sta f_cut
        sta f_base
        lda flt_speed,y
        sta f_spd
        lda flt_limit,y
        sta f_lim
        lda flt_mode,y
        sta f_mode
        lda flt_res,y
        sta f_res
        lda flt_bounce,y
        sta f_bounce
        rts

; Cutoff sweep towards the limit; a bouncing program sweeps back and forth.
!zone filter_tick
filter_tick
        lda f_spd
        beq .write
        bmi .down
        clc
        adc f_cut
        bcs .hit
        cmp f_lim
        bcs .hit
        sta f_cut
        jmp .write
.down   clc
        adc f_cut
        bcc .hit
        cmp f_lim
        bcc .hit
        sta f_cut
        jmp .write
.hit    lda f_lim
        sta f_cut
        lda f_bounce
        beq .stop
        lda f_base
        ldy f_lim
        sta f_lim
        sty f_base
        lda f_spd
        eor #$ff
        clc
        adc #1
        sta f_spd
        jmp .write
.stop   lda #0
        sta f_spd
.write  lda #0
        sta sid+$15
        lda f_cut
        sta sid+$16
        lda #0
        sta tmp
        ldx #2
-       ldy v_inst,x
        lda inst_flags,y
        and #FL_ROUTE
        beq +
        lda tmp
        ora voice_bit,x
        sta tmp
+       dex
        bpl -
        lda f_res
        ora tmp
        sta sid+$17
        lda f_mode
        ora master_vol
        sta sid+$18
        rts

!if IRQ {
; Interrupt-driven form: the tune runs itself from a CIA 1 timer interrupt.
!zone init_irq
TIMER_50HZ = 19655          ; PAL frame (312 lines x 63 cycles) minus one
init_irq
        sei
        jsr song_init
        lda #<irq_handler
        sta $0314
        lda #>irq_handler
        sta $0315
        lda #<irq_entry         ; RAM vector too, for when the ROM is banked out
        sta $fffe
        lda #>irq_entry
        sta $ffff
        lda #$7f
        sta $dc0d               ; CIA interrupts off, pending ones cleared
        sta $dd0d
        lda $dc0d
        lda $dd0d
        lda #0
        sta $d01a               ; no raster interrupt
        lda #$0f
        sta $d019
        lda #<TIMER_50HZ
        sta $dc04
        lda #>TIMER_50HZ
        sta $dc05
        lda #$81                ; timer A interrupt on
        sta $dc0d
        lda #$11                ; start, continuous, load the latch
        sta $dc0e
        cli
        rts

; What the system's interrupt entry does before it jumps through $0314.
irq_entry
        pha
        txa
        pha
        tya
        pha
        jmp ($0314)

irq_handler
        lda $dc0d               ; acknowledge timer A
        jsr song_tick
        pla                     ; restore Y, X, A as the entry pushed them
        tay
        pla
        tax
        pla
        rti
}

sidoff    !byte 0, 7, 14
voice_bit !byte 1, 2, 4
empty_pattern !byte $ff

; Player state, cleared by init.
state_start
cur_song   !byte 0
tick       !byte 0
groove     !byte 0
cur_speed  !byte 0
speed1     !byte 0
speed2     !byte 0
master_vol !byte 0
tmp        !byte 0
tmp_lo     !byte 0
tmp_hi     !byte 0
f_cut      !byte 0
f_base     !byte 0
f_spd      !byte 0
f_lim      !byte 0
f_mode     !byte 0
f_res      !byte 0
f_bounce   !byte 0
v_ord_lo   !fill 3, 0
v_ord_hi   !fill 3, 0
v_ord_idx  !fill 3, 0
v_trans    !fill 3, 0
v_pat_lo   !fill 3, 0
v_pat_hi   !fill 3, 0
v_rows     !fill 3, 0
v_dur      !fill 3, 0
v_inst     !fill 3, 0
v_note     !fill 3, 0
v_anote    !fill 3, 0
v_gate     !fill 3, 0
v_wave     !fill 3, 0
v_wpos     !fill 3, 0
v_pw_lo    !fill 3, 0
v_pw_hi    !fill 3, 0
v_pspd     !fill 3, 0
v_vdel     !fill 3, 0
v_vcnt     !fill 3, 0
v_vdir     !fill 3, 0
v_vacc_lo  !fill 3, 0
v_vacc_hi  !fill 3, 0
v_vstep_lo !fill 3, 0
v_vstep_hi !fill 3, 0
state_end
