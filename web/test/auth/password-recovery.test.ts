// @vitest-environment node
// The password screens' own rules and the wording of refused requests.
import { describe, expect, it } from 'vitest';
import { CONNECTION_MESSAGE } from '../../src/auth/error-text';
import {
  newPasswordProblem,
  PASSWORDS_DIFFER,
  resetRedirectTo,
  SEND_FAILED,
  sendErrorText,
  SHORT_PASSWORD,
  UPDATE_FAILED,
  updateErrorText,
} from '../../src/auth/password-recovery';

describe('new password rules', () => {
  it.each([
    ['five equal characters: the length message only', 'abcde', 'abcde', SHORT_PASSWORD],
    ['five characters and a different confirmation: still only the length', 'abcde', 'xyz', SHORT_PASSWORD],
    ['six characters, different confirmation', 'abcdef', 'abcdeg', PASSWORDS_DIFFER],
    ['six equal characters', 'abcdef', 'abcdef', null],
    ['six blanks pass (nothing is trimmed)', '      ', '      ', null],
    ['blanks around a short word count', '  ab  ', '  ab  ', null],
    ['a trailing blank in the confirmation differs', 'abcdef', 'abcdef ', PASSWORDS_DIFFER],
    ['five characters, one of them outside the basic plane', 'abcd😀', 'abcd😀', SHORT_PASSWORD],
    ['empty', '', '', SHORT_PASSWORD],
  ])('%s', (_case, password, confirmation, problem) => {
    expect(newPasswordProblem(password, confirmation)).toBe(problem);
  });
});

describe('reset link target', () => {
  it.each([
    ['mercavo://app', 'mercavo://app/reset-password'],
    ['http://127.0.0.1:4173', 'http://127.0.0.1:4173/reset-password'],
  ])('%s', (origin, target) => {
    expect(resetRedirectTo(origin)).toBe(target);
  });
});

describe('refused requests', () => {
  const error = (name: string, message: string, status: number) => ({ name, message, status });

  it.each([
    ['the service message', error('AuthApiError', 'Email rate limit exceeded', 429), 'Email rate limit exceeded'],
    ['no message', error('AuthApiError', '', 500), SEND_FAILED],
    ['no answer at all', error('AuthRetryableFetchError', 'Failed to fetch', 0), CONNECTION_MESSAGE],
  ])('sending the mail: %s', (_case, refused, text) => {
    expect(sendErrorText(refused)).toBe(text);
  });

  it.each([
    ['the service message', error('AuthWeakPasswordError', 'Password should be at least 6 characters.', 422), 'Password should be at least 6 characters.'],
    ['no message', error('AuthApiError', '', 500), UPDATE_FAILED],
    ['no session (no link, or a refused one)', error('AuthSessionMissingError', 'Auth session missing!', 400), UPDATE_FAILED],
    ['no answer at all', error('AuthRetryableFetchError', 'Failed to fetch', 0), CONNECTION_MESSAGE],
  ])('updating the password: %s', (_case, refused, text) => {
    expect(updateErrorText(refused)).toBe(text);
  });
});
