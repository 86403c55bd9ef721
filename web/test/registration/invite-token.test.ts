import { describe, expect, it } from 'vitest';
import {
  checkInviteToken,
  extractInviteToken,
  inviteFromAddress,
  inviteRedirect,
  signInHref,
  submissionToken,
  tokenFromReturnTo,
} from '../../src/registration/invite-token';

const UUID = '3f2c9a1e-7b4d-4c1a-9e8f-0a1b2c3d4e5f';
const INVALID = { error: 'Token de invitacion invalido' };
const EMPLOYEE = { summary: { role: 'employee', position_name: 'Colaborador' } };

describe('a pasted invitation, extracted then checked', () => {
  it.each([
    ['a link with "invite"', `https://app.mercavo.example/register?invite=${UUID}`, UUID, EMPLOYEE],
    ['a link with "token" only', 'https://app.mercavo.example/join-team?token=abcdefgh', 'abcdefgh', EMPLOYEE],
    ['a link with both: "invite" wins', 'https://x.example/r?token=tttttttt&invite=iiiiiiii', 'iiiiiiii', EMPLOYEE],
    ['a link with an empty "invite": "token" is used', 'https://x.example/r?invite=&token=tttttttt', 'tttttttt', EMPLOYEE],
    ['a link with neither', 'https://app.mercavo.example/register?ref=abc', null, INVALID],
    ['a link whose path is an identifier', `https://x.example/${UUID}`, null, INVALID],
    ['an identifier with spaces around it', `  ${UUID}\n`, UUID, EMPLOYEE],
    ['an identifier in capitals', UUID.toUpperCase(), UUID.toUpperCase(), EMPLOYEE],
    ['36 hyphens', '-'.repeat(36), '-'.repeat(36), EMPLOYEE],
    ['35 characters', UUID.slice(1), null, INVALID],
    ['37 characters', `${UUID}a`, null, INVALID],
    ['36 characters with a letter beyond f', `${UUID.slice(0, 35)}g`, null, INVALID],
    ['plain words', 'mi invitación', null, INVALID],
    ['a link with a 7-character token', 'https://x.example/r?invite=abcdefg', 'abcdefg', INVALID],
    ['a link with an 8-character token', 'https://x.example/r?invite=abcdefgh', 'abcdefgh', EMPLOYEE],
  ])('%s', (_case, text, token, check) => {
    expect(extractInviteToken(text)).toBe(token);
    expect(checkInviteToken(token)).toEqual(check);
  });

  it('checks the length after trimming, but keeps the token untrimmed', () => {
    expect(checkInviteToken(' abcdefg ')).toEqual(INVALID);
    expect(checkInviteToken(' abcdefgh')).toEqual(EMPLOYEE);
    expect(checkInviteToken(null)).toEqual(INVALID);
  });
});

describe('the hand-off from the address', () => {
  it.each([
    ['"invite" of 8 characters', 'abcdefgh', null, { collaborator: true, token: 'abcdefgh' }],
    ['"invite" wins over "returnTo"', 'abcdefgh', '/join-team?token=zzzzzzzz', { collaborator: true, token: 'abcdefgh' }],
    ['"returnTo" with "/join-team" and a token', null, '/join-team?token=abcdefgh&x=1', { collaborator: true, token: 'abcdefgh' }],
    ['"returnTo" with "/join-team" and no token', null, '/join-team', { collaborator: true, token: null }],
    ['"returnTo" without "/join-team"', null, '/pos?token=abcdefgh', { collaborator: false, token: null }],
    ['"token=" inside a longer word', null, '/join-team?xtoken=abcdefgh', { collaborator: true, token: 'abcdefgh' }],
    ['an empty "token=" skipped for the next one', null, '/join-team?token=&b=1&token=abcdefgh', { collaborator: true, token: 'abcdefgh' }],
    ['an encoded value taken as it stands', null, '/join-team?token=ab%2Fcdefgh', { collaborator: true, token: 'ab%2Fcdefgh' }],
    ['nothing at all', null, null, { collaborator: false, token: null }],
  ])('%s', (_case, invite, returnTo, handed) => {
    expect(inviteFromAddress(invite, returnTo)).toEqual(handed);
  });

  it('a submission looks in "invite", then the pasted text, then any "returnTo"', () => {
    expect(submissionToken('inviteparam', `https://x.example/?invite=pastedlink`, '/x?token=fromreturn')).toBe('inviteparam');
    expect(submissionToken(null, 'https://x.example/?invite=pastedlink', '/x?token=fromreturn')).toBe('pastedlink');
    expect(submissionToken(null, 'nada', '/x?token=fromreturn')).toBe('fromreturn');
    expect(submissionToken(null, '', null)).toBeNull();
    expect(tokenFromReturnTo('/x?token=&y')).toBeNull();
  });
});

describe('addresses built from the token', () => {
  it('encodes the whole "next" value, then the token as it is', () => {
    expect(inviteRedirect('mercavo://app', 'abc-123')).toBe(
      'mercavo://app/auth/callback?next=%2Faccept-invite%3Ftoken%3Dabc-123',
    );
    expect(new URL(inviteRedirect('http://127.0.0.1:4173', 'a&b')).searchParams.get('next')).toBe('/accept-invite?token=a&b');
  });

  it('sends the sign-in link back to the acceptance page', () => {
    expect(signInHref('abcdefgh')).toBe('/login?returnTo=%2Faccept-invite%3Ftoken%3Dabcdefgh');
    expect(signInHref(null)).toBe('/login?returnTo=%2Faccept-invite%3Ftoken%3D');
  });
});
